# Puts the page together as one file: the style, the page's script and the
# worker's script (its own code, then the module) inside the template's HTML,
# which alone does nothing.
#   cmake -DPAGE_FOLDER=web/page -DCORE=tessary-core.js -DOUTPUT=tessary.html -P AssemblePage.cmake

file(READ ${PAGE_FOLDER}/page-template.html page)
file(READ ${PAGE_FOLDER}/page.css style)
file(READ ${PAGE_FOLDER}/page.js script)
file(READ ${PAGE_FOLDER}/worker.js worker)
file(READ ${CORE} core)

# Inside a script element, only "</script" could end it early; the module
# and the scripts never need it.
foreach(part script worker core)
  string(TOLOWER "${${part}}" lower)
  string(FIND "${lower}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "The ${part} script holds \"</script\", which would end its element")
  endif()
endforeach()

string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "//@PAGE_SCRIPT@" "${script}" page "${page}")
string(REPLACE "//@WORKER_SCRIPT@" "${worker}\n${core}" page "${page}")
file(WRITE ${OUTPUT}.part "${page}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
