# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: the manual page, the copyright file and the changelog that
# Debian expects beside the program, and CPack's settings for the package itself.
# Included from the top-level CMakeLists.txt after the program's own install rules.

include(GNUInstallDirs)

set(SOMMERFUGL_METAINFO ${PROJECT_SOURCE_DIR}/app/desktop/${SOMMERFUGL_APP_ID}.metainfo.xml)
set(SOMMERFUGL_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SOMMERFUGL_METAINFO})

set(CPACK_PACKAGE_NAME sommerfugl)
set(CPACK_PACKAGE_VENDOR "The Sommerfugl team")
# The project has no domain of its own. The address is a placeholder in the
# reserved top-level domain .invalid, which no mail is ever delivered to.
set(CPACK_PACKAGE_CONTACT "The Sommerfugl team <sommerfugl@sommerfugl.invalid>")

include(${CMAKE_CURRENT_LIST_DIR}/DebianFiles.cmake)

# ---- The changelog, from the releases listed in the AppStream description.
sommerfugl_debian_changelog(${SOMMERFUGL_METAINFO} ${CPACK_PACKAGE_NAME} ${PROJECT_VERSION} "${CPACK_PACKAGE_CONTACT}"
                            SOMMERFUGL_CHANGELOG SOMMERFUGL_COPYRIGHT_YEARS SOMMERFUGL_RELEASE_DATE)
# Rewritten only when it changes, so that the compressed copy is not rebuilt for nothing.
file(WRITE ${SOMMERFUGL_PACKAGING_DIR}/changelog.new "${SOMMERFUGL_CHANGELOG}")
configure_file(${SOMMERFUGL_PACKAGING_DIR}/changelog.new ${SOMMERFUGL_PACKAGING_DIR}/changelog COPYONLY)

# ---- The copyright file in Debian's machine-readable form, and the manual page.
file(READ ${CMAKE_CURRENT_LIST_DIR}/copyright.in copyright)
sommerfugl_drop_comment_lines(copyright)
string(CONFIGURE "${copyright}" copyright @ONLY)
file(WRITE ${SOMMERFUGL_PACKAGING_DIR}/copyright.new "${copyright}")
configure_file(${SOMMERFUGL_PACKAGING_DIR}/copyright.new ${SOMMERFUGL_PACKAGING_DIR}/copyright COPYONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/copyright.in)
configure_file(${PROJECT_SOURCE_DIR}/app/sommerfugl.1.in ${SOMMERFUGL_PACKAGING_DIR}/sommerfugl.1 @ONLY)

# Debian wants the changelog and the manual page compressed at the highest
# level, without a name or a time stamp in the gzip header.
find_program(SOMMERFUGL_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${SOMMERFUGL_PACKAGING_DIR}/changelog.gz ${SOMMERFUGL_PACKAGING_DIR}/sommerfugl.1.gz
                   COMMAND ${SOMMERFUGL_GZIP} -9 -n -k -f changelog sommerfugl.1
                   DEPENDS ${SOMMERFUGL_PACKAGING_DIR}/changelog ${SOMMERFUGL_PACKAGING_DIR}/sommerfugl.1
                   WORKING_DIRECTORY ${SOMMERFUGL_PACKAGING_DIR}
                   COMMENT "Compressing the changelog and the manual page"
                   VERBATIM)
add_custom_target(sommerfugl_documents ALL
                  DEPENDS ${SOMMERFUGL_PACKAGING_DIR}/changelog.gz ${SOMMERFUGL_PACKAGING_DIR}/sommerfugl.1.gz)

install(FILES ${SOMMERFUGL_PACKAGING_DIR}/sommerfugl.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SOMMERFUGL_PACKAGING_DIR}/copyright ${SOMMERFUGL_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})

# ---- The package.
set(CPACK_GENERATOR DEB)
# Write the values into CPackConfig.cmake escaped, quotes and all.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Learn the German two-way prepositions with a butterfly")
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack
# escapes for XML installers ("&quot;" would land in the control file).
file(READ ${CMAKE_CURRENT_LIST_DIR}/description.txt CPACK_PACKAGE_DESCRIPTION)
sommerfugl_drop_comment_lines(CPACK_PACKAGE_DESCRIPTION)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Read aloud (the key L) speaks through speech-dispatcher with its German
# espeak-ng voice; without them the program runs as before and stays silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-speech-speechd-plugin, speech-dispatcher-espeak-ng")
include(CPack)
