# The Debian package: `cpack -G DEB` in the build folder, after the build.
# Its dependencies come from the shared libraries the programs link
# (dpkg-shlibdeps), so they follow whatever the build machine links.
set(KV_PACKAGE_MAINTAINER "Keldravista developers <keldravista@valdrone.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keldravista)
set(CPACK_PACKAGE_VENDOR Valdrone)
set(CPACK_PACKAGE_CONTACT "${KV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "reads back the handwritten signatures of signed PDF and TIFF documents")
# Lines as the control file keeps them: at most 80 columns, "." between paragraphs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A signing pad records each handwritten signature as pen positions, pressure"
  "and time, and the signing software stores that biometric record, encrypted,"
  "in the signed PDF or TIFF document. Keldravista decrypts every record with"
  "the operator's private key, shows the signature with its texts, draws its"
  "biometric graphs, checks whether the document was changed after signing,"
  "and exports the data as .sdb and .csv files."
  "."
  "The package holds the desktop program keldravista, the command-line tool"
  "keldravista-cli and the signing kit signkit, which writes signed test"
  "documents.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET keldravista)
  # Qt finds its platform plugins at run time: no library links them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
  # Qt's own dialog texts in German, which the window loads when they are there.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
endif()

include(CPack)
