# The release of the package: the program's version followed by a number
# that grows with every commit of the source, so that apt takes each release
# as newer than the one before it: the time of the commit in UTC as
# YYYYMMDDHHMMSS, which every clone has, a shallow one too (a count of the
# commits is 1 in a clone of depth 1, and would number the package below
# the releases before it; the time is above every count). Where the
# source has no git (an archive of it), VQ_PACKAGE_RELEASE in the
# environment gives that number; with neither it is 0, and a warning says so.
# Included at packaging time by cpack and by the install step that writes
# the changelog, so both name the same release.

# Sets out_release to the number and out_date to the date of the release
# (the commit's, RFC 2822, as a Debian changelog has it).
function(vq_package_release source_dir out_release out_date)
  set(release "")
  set(date "")
  find_program(VQ_GIT git)
  if(VQ_GIT AND EXISTS "${source_dir}/.git")
    # Read only: a tree owned by another user (a build as root) is read too.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC
                            "${VQ_GIT}" -c "safe.directory=${source_dir}" -C "${source_dir}"
                            log -1 --format=%cd --date=format-local:%Y%m%d%H%M%S
                    OUTPUT_VARIABLE release RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(rc EQUAL 0)
      execute_process(COMMAND "${VQ_GIT}" -c "safe.directory=${source_dir}" -C "${source_dir}" log -1 --format=%cD
                      OUTPUT_VARIABLE date ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    else()
      set(release "")
    endif()
  endif()
  if(NOT "$ENV{VQ_PACKAGE_RELEASE}" STREQUAL "")
    set(release "$ENV{VQ_PACKAGE_RELEASE}")
    if(NOT release MATCHES "^[0-9]+$")
      message(FATAL_ERROR "VQ_PACKAGE_RELEASE is '${release}': give a whole number")
    endif()
  elseif(NOT release MATCHES "^[0-9]+$")
    message(WARNING "The source has no git history: the package is numbered with release 0. "
                    "Set VQ_PACKAGE_RELEASE to a number above the last release's.")
    set(release 0)
  endif()
  if(date STREQUAL "")
    # The time of the build (SOURCE_DATE_EPOCH when set), in UTC.
    string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  endif()
  set(${out_release} "${release}" PARENT_SCOPE)
  set(${out_date} "${date}" PARENT_SCOPE)
endfunction()
