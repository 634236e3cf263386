# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian changelog made from the AppStream releases: every release an entry,
# newest first, dated with the right day of the week, its items wrapped and
# unescaped, the translations left out, and one that dpkg can read.
# cmake -DPACKAGING_DIR=<packaging/> -DWORK_DIR=<scratch> [-DCASE=behind] -P changelog_test.cmake
include(${PACKAGING_DIR}/DebianFiles.cmake)

file(MAKE_DIRECTORY ${WORK_DIR})
set(metainfo ${WORK_DIR}/releases.metainfo.xml)
file(WRITE ${metainfo} [=[<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application">
  <id>org.example.Test</id>
  <releases>
    <release version="1.1.0" date="2028-02-29">
      <description>
        <p>The chart &amp; the message box; both read better.</p>
        <p xml:lang="nb">Tabellen og meldingsboksen leses bedre.</p>
        <ul>
          <li>A much longer item that says what changed in enough words to need a second line and a third one as well.</li>
          <li>Start clears the &quot;farewell&quot; at once.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.1" date="2027-01-03"/>
    <release version="1.0.0" date="2026-12-12">
      <description>
        <p>First release.</p>
      </description>
    </release>
  </releases>
</component>
]=])

if(CASE STREQUAL "behind")
  # The project moved on to a version the description does not list yet.
  sommerfugl_debian_changelog(${metainfo} test 1.2.0 "A <a@b.invalid>" changelog years date)
  message(FATAL_ERROR "a changelog was made although the newest release is not the project's version")
endif()

sommerfugl_debian_changelog(${metainfo} sommerfugl 1.1.0 "The Sommerfugl team <sommerfugl@sommerfugl.invalid>"
                            changelog years date)

set(expected [=[sommerfugl (1.1.0) unstable; urgency=medium

  * The chart & the message box; both read better.
  * A much longer item that says what changed in enough words to need a second
    line and a third one as well.
  * Start clears the "farewell" at once.

 -- The Sommerfugl team <sommerfugl@sommerfugl.invalid>  Tue, 29 Feb 2028 00:00:00 +0000

sommerfugl (1.0.1) unstable; urgency=medium

  * Release 1.0.1.

 -- The Sommerfugl team <sommerfugl@sommerfugl.invalid>  Sun, 03 Jan 2027 00:00:00 +0000

sommerfugl (1.0.0) unstable; urgency=medium

  * First release.

 -- The Sommerfugl team <sommerfugl@sommerfugl.invalid>  Sat, 12 Dec 2026 00:00:00 +0000
]=])

set(failures "")
if(NOT changelog STREQUAL expected)
  string(APPEND failures "changelog differs; expected:\n${expected}\ngot:\n${changelog}\n")
endif()
if(NOT years STREQUAL "2026-2028")
  string(APPEND failures "years: expected 2026-2028, got ${years}\n")
endif()
if(NOT date STREQUAL "2028-02-29")
  string(APPEND failures "newest date: expected 2028-02-29, got ${date}\n")
endif()

# Days of the week across the turns of months, leap days and centuries.
foreach(case "2000-03-01=Wed, 01 Mar 2000" "2100-02-28=Sun, 28 Feb 2100" "2024-01-01=Mon, 01 Jan 2024"
             "2026-12-31=Thu, 31 Dec 2026" "2027-02-28=Sun, 28 Feb 2027")
  string(REGEX MATCH "^([^=]*)=(.*)$" _ "${case}")
  set(iso ${CMAKE_MATCH_1})
  set(want "${CMAKE_MATCH_2} 00:00:00 +0000")
  sommerfugl_changelog_date(${iso} got)
  if(NOT got STREQUAL want)
    string(APPEND failures "${iso}: expected '${want}', got '${got}'\n")
  endif()
endforeach()

# dpkg reads it back as the same three entries.
file(WRITE ${WORK_DIR}/changelog "${changelog}")
execute_process(COMMAND dpkg-parsechangelog -l ${WORK_DIR}/changelog --all --format rfc822
                OUTPUT_VARIABLE parsed ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REGEX MATCHALL "Version: [^\n]*" versions "${parsed}")
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT versions STREQUAL "Version: 1.1.0;Version: 1.0.1;Version: 1.0.0")
  string(APPEND failures "dpkg-parsechangelog: status ${status}, versions '${versions}', messages: ${errors}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "changelog ok")
