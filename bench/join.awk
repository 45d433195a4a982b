# The interpreted-file join as a mawk program with hash tables: the benchmark's peer.
#   mawk -f join.awk ANNOTATION GRAMMAR TRACE PARAMETERS ANNOTATION > OUT
# For CR LF files whose weights print back as written at seven digits.
BEGIN { RS = "\r\n"; FS = "\t"; ORS = "\r\n" }
FNR == 1 { file++ }
function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
function tabs(s) { return gsub(/\t/, "\t", s) }
function pad(n,   out) { out = ""; while (n-- > 0) out = out "\t"; return out }
function number(v,   out) { out = sprintf("%.7G", v); return (v < 0 ? "" : " ") out " " }
file == 1 { t = tabs($0); if (t > maxtabs) maxtabs = t; next }
file == 2 {
  if (FNR == 1) next
  name = trim($2)
  if (!(name in grammar)) grammar[name] = number($3 + 0) "\t" $4 "\t" number(FNR - 1)
  next
}
file == 3 {
  if (substr($0, 1, 3) == "all") plog = $2
  else if (substr($0, 1, 2) == "- ") stats[substr($1, 3)] = stats[substr($1, 3)] "\t" $2 "\t" $3 "\t" $4 "\t" $5
  next
}
file == 4 { parameters[++np] = $0; next }
file == 5 && FNR == 1 {
  print "Index\t" $0 pad(maxtabs - tabs($0)) "\tWght.\tViols.\tDisc. order\tPlog\tChiSquare\tp\tSignificance"
  next
}
file == 5 {
  line = trim($0)
  cut = index(line, "\t")
  key = trim(cut ? substr(line, 1, cut - 1) : line)
  out = ++row "\t" line
  if (key in grammar) out = out pad(maxtabs - tabs(line) + 1) grammar[key]
  else if (key in stats) out = out pad(maxtabs - tabs(line) + 3)
  if (key in stats) out = out stats[key]
  print out
}
END {
  for (i = 1; i <= np; i++) print ++row "\tzzzControlFile\t " parameters[i]
  print row + 1 "\tzzzzPlog of entire grammar\t" plog
}
