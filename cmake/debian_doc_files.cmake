# The two files a Debian package must carry in /usr/share/doc/quillmar, made
# at configure time from the files of the source tree that hold their text:
#
#   debian_copyright(LICENSE OUTPUT)
#       the copyright file in the machine-readable format, with the licence
#       text of LICENSE word for word
#   debian_changelog(NEWS MAINTAINER OUTPUT)
#       the changelog in Debian's format, one entry for each release of
#       NEWS.md ("## VERSION (YYYY-MM-DD)", then "- " items); the package is
#       native, so its entries carry the project's own versions

# Debian's name for the MIT licence.
set(QUILLMAR_DEBIAN_LICENSE_NAME Expat)

function(debian_copyright license output)
  file(STRINGS ${license} lines)
  list(FILTER lines INCLUDE REGEX "^Copyright \\(c\\) ")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${license} needs one line 'Copyright (c) YEAR HOLDER'")
  endif()
  string(REGEX REPLACE "^Copyright \\(c\\) " "" holder "${lines}")

  # The licence text is everything after the copyright line. A field's
  # continuation lines start with a space, an empty line is " .".
  file(READ ${license} text)
  string(REGEX REPLACE "^.*\nCopyright \\(c\\) [^\n]*\n\n" "" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")

  file(WRITE ${output}
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${PROJECT_NAME}\n"
    "\n"
    "Files: *\n"
    "Copyright: ${holder}\n"
    "License: ${QUILLMAR_DEBIAN_LICENSE_NAME}\n"
    " ${text}\n")
endfunction()

# The day of the week of a date, as the changelog's date line names it.
function(debian_weekday year month day result)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${result} ${name} PARENT_SCOPE)
endfunction()

function(debian_changelog news maintainer output)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  file(STRINGS ${news} lines)
  set(changelog "")
  set(trailer "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      set(version ${CMAKE_MATCH_1})
      set(year ${CMAKE_MATCH_2})
      set(day_text ${CMAKE_MATCH_4})
      math(EXPR month "${CMAKE_MATCH_3}")
      math(EXPR day "${day_text}")
      debian_weekday(${year} ${month} ${day} weekday)
      math(EXPR index "${month} - 1")
      list(GET months ${index} month_name)
      string(APPEND changelog "${trailer}${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
      set(trailer "\n -- ${maintainer}  ${weekday}, ${day_text} ${month_name} ${year} 00:00:00 +0000\n\n")
    elseif(trailer AND line MATCHES "^- (.*)$")
      string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
    elseif(trailer AND line MATCHES "^  (.*)$")
      string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
    elseif(trailer AND NOT line STREQUAL "")
      message(FATAL_ERROR "${news}: a release holds only '- ' items: ${line}")
    endif()
  endforeach()
  if(NOT trailer)
    message(FATAL_ERROR "${news} names no release '## VERSION (YYYY-MM-DD)'")
  endif()
  # Markdown's code quotes mean nothing in a changelog.
  string(REPLACE "`" "" changelog "${changelog}")
  string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
  file(WRITE ${output} "${changelog}${trailer}")
endfunction()
