# The Debian package that make package builds, tessary_VERSION_ARCH.deb: the
# same files an install puts under a prefix, here /usr, staged under DESTDIR
# like any other install.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_CONTACT "${TESSARY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "join a phonotactic learner's results with your notes on its constraints")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tessary joins the grammar and trace files of a constraint-based phonotactic\n\
learner with an annotation file of your own into one tab-separated table for a\n\
spreadsheet. It comes as a window, tessary, and a command-line tool,\n\
tessary-cli. Each user's files live in ~/Tessary.")
# With DESTDIR staging, CPack installs into CPACK_INSTALL_PREFIX.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the executables link, worked out by dpkg-shlibdeps, and what
# they load at run time: the Qt plugins for the window's display and its
# icon, and the workbook library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libxlsxwriter4")
# The window's default viewer opens the output in one of these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc | gnumeric")
include(CPack)
