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

# ---- The changelog, from the releases listed in the AppStream description.

# "2026-12-12" -> "Sat, 12 Dec 2026 00:00:00 +0000", the date form of a Debian changelog.
function(sommerfugl_changelog_date iso out_var)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "release date '${iso}' is not YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  # Day of the week by Sakamoto's method: 0 is Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out_var} "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# One changelog item: "  * " and the text, wrapped at 78 columns.
function(sommerfugl_changelog_item text out_var)
  string(REGEX REPLACE "[ \t\r\n]+" ";" words "${text}")
  set(item "")
  set(line "  *")
  foreach(word IN LISTS words)
    if(word STREQUAL "")
      continue()
    endif()
    string(LENGTH "${line} ${word}" width)
    if(width GREATER 78 AND NOT line STREQUAL "  *" AND NOT line STREQUAL "   ")
      string(APPEND item "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  string(APPEND item "${line}\n")
  set(${out_var} "${item}" PARENT_SCOPE)
endfunction()

# Reads <release version="..." date="..."> and the untranslated <p> of its
# description, newest first as they stand; sets the changelog text, the span
# of years of the releases and SOMMERFUGL_RELEASE_DATE, the newest one's date.
function(sommerfugl_debian_changelog metainfo changelog_var years_var)
  file(READ "${metainfo}" xml)
  # Keep the text's own semicolons out of CMake's lists.
  string(ASCII 31 semicolon)
  string(REPLACE ";" "${semicolon}" xml "${xml}")
  string(REGEX MATCHALL "<release [^>]*>" heads "${xml}")
  if(NOT heads)
    message(FATAL_ERROR "${metainfo} lists no release")
  endif()
  set(changelog "")
  set(years "")
  set(newest "")
  foreach(head IN LISTS heads)
    if(NOT head MATCHES "version=\"([^\"]+)\"")
      message(FATAL_ERROR "release without a version in ${metainfo}: ${head}")
    endif()
    set(version ${CMAKE_MATCH_1})
    if(NOT head MATCHES "date=\"([^\"]+)\"")
      message(FATAL_ERROR "release ${version} without a date in ${metainfo}")
    endif()
    set(date ${CMAKE_MATCH_1})
    if(newest STREQUAL "")
      set(newest ${version})
      set(newest_date ${date})
    endif()
    string(SUBSTRING "${date}" 0 4 year)
    list(APPEND years ${year})
    sommerfugl_changelog_date("${date}" stamp)

    string(FIND "${xml}" "${head}" start)
    string(SUBSTRING "${xml}" ${start} -1 body)
    string(FIND "${body}" "</release>" end)
    string(SUBSTRING "${body}" 0 ${end} body)
    string(REGEX MATCHALL "<p>[^<]*</p>" paragraphs "${body}")
    if(NOT paragraphs)
      set(paragraphs "<p>Release ${version}.</p>")
    endif()

    string(APPEND changelog "${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n")
    foreach(paragraph IN LISTS paragraphs)
      string(REGEX REPLACE "^<p>(.*)</p>$" "\\1" text "${paragraph}")
      sommerfugl_changelog_item("${text}" item)
      string(APPEND changelog "${item}")
    endforeach()
    string(APPEND changelog "\n -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n\n")
  endforeach()
  if(NOT newest STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "the newest release in ${metainfo} is ${newest}, the project is ${PROJECT_VERSION}: "
                        "add the release there")
  endif()
  string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
  string(REPLACE "${semicolon}" ";" changelog "${changelog}")
  string(REPLACE "&lt;" "<" changelog "${changelog}")
  string(REPLACE "&gt;" ">" changelog "${changelog}")
  string(REPLACE "&quot;" "\"" changelog "${changelog}")
  string(REPLACE "&apos;" "'" changelog "${changelog}")
  string(REPLACE "&amp;" "&" changelog "${changelog}")

  list(SORT years)
  list(REMOVE_DUPLICATES years)
  list(GET years 0 first)
  list(GET years -1 last)
  if(first STREQUAL last)
    set(${years_var} ${first} PARENT_SCOPE)
  else()
    set(${years_var} "${first}-${last}" PARENT_SCOPE)
  endif()
  set(${changelog_var} "${changelog}" PARENT_SCOPE)
  set(SOMMERFUGL_RELEASE_DATE ${newest_date} PARENT_SCOPE)
endfunction()

sommerfugl_debian_changelog(${SOMMERFUGL_METAINFO} SOMMERFUGL_CHANGELOG SOMMERFUGL_COPYRIGHT_YEARS)
# Rewritten only when it changes, so that the compressed copy is not rebuilt for nothing.
file(WRITE ${SOMMERFUGL_PACKAGING_DIR}/changelog.new "${SOMMERFUGL_CHANGELOG}")
configure_file(${SOMMERFUGL_PACKAGING_DIR}/changelog.new ${SOMMERFUGL_PACKAGING_DIR}/changelog COPYONLY)

# ---- The copyright file in Debian's machine-readable form, and the manual page.
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${SOMMERFUGL_PACKAGING_DIR}/copyright @ONLY)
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
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
include(CPack)
