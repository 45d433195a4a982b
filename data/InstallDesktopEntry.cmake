# Writes the menu entry straight into its installed place (under DESTDIR when
# staging). It starts the window by its full path, which is known only once the
# prefix is; writing it here rather than into the build tree lets a user who
# cannot write there install a tree that someone else built.
# Expects TESSARY_DESKTOP_TEMPLATE, the entry with @TESSARY_EXEC@ and @TESSARY_TRY_EXEC@.

# The escapes of a desktop entry's string values.
function(tessary_escape_string value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(program "${CMAKE_INSTALL_PREFIX}/bin/tessary")

# Exec: one quoted argument, in which a backslash quotes ", `, $ and itself; a
# literal % is %% (a lone one starts a field code); then the string escapes.
string(REPLACE "\\" "\\\\" exec "${program}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" exec "${exec}")
endforeach()
string(REPLACE "%" "%%" exec "\"${exec}\"")
tessary_escape_string("${exec}" TESSARY_EXEC)
# TryExec is a plain string: it takes no quoting and no field codes.
tessary_escape_string("${program}" TESSARY_TRY_EXEC)

file(READ "${TESSARY_DESKTOP_TEMPLATE}" template)
string(CONFIGURE "${template}" entry @ONLY)
set(entry_path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/tessary.desktop")
message(STATUS "Installing: ${entry_path}")
file(WRITE "${entry_path}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry_path}")
