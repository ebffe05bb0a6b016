# What `cmake --install` puts under the prefix: the programs, and what the
# desktop, man and bash need to know of them, each in its standard place.
include(GNUInstallDirs)

# The desktop entry and the software-centre data are named after this id.
set(KV_APP_ID com.valdrone.Keldravista)
set(KV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/keldravista)

# The window program is built only with the Qt layer.
foreach(program keldravista keldravista-cli signkit)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/data/${KV_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${KV_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
  FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")

# One completion script serves both programs (see its head).
foreach(program keldravista-cli signkit)
  install(FILES ${PROJECT_SOURCE_DIR}/data/completion/keldravista.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

# Manual pages: the build's version filled in, compressed as Debian keeps them
# (gzip -n: no name or time stamp, so the same page gives the same bytes).
set(KV_MAN_PAGES)
foreach(page keldravista-cli.1 signkit.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
    COMMAND gzip -9nf --keep ${page}
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/man
    COMMENT "Compressing the manual page ${page}")
  list(APPEND KV_MAN_PAGES ${PROJECT_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${KV_MAN_PAGES})
install(FILES ${KV_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/signkit.md
  DESTINATION ${KV_DOC_DIR})
