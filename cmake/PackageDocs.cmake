# Run by the install step (the package's and cmake --install's): the Debian
# changelog of this release, compressed as Debian has it (gzip -9n: no file
# name and no time inside, so one source gives the same bytes). Needs
# VQ_SOURCE_DIR, VQ_BINARY_DIR, VQ_PROGRAM_VERSION, VQ_MAINTAINER, VQ_DOC_DIR.
include("${VQ_SOURCE_DIR}/cmake/PackageVersion.cmake")
vq_package_release("${VQ_SOURCE_DIR}" _release _date)
set(_version "${VQ_PROGRAM_VERSION}.${_release}-1")
set(_changelog "${VQ_BINARY_DIR}/changelog.Debian")
file(WRITE "${_changelog}"
     "vqstore (${_version}) unstable; urgency=medium\n\n"
     "  * VQ Store ${VQ_PROGRAM_VERSION}, release ${_release} of its source.\n\n"
     " -- ${VQ_MAINTAINER}  ${_date}\n")
execute_process(COMMAND gzip -9nf "${_changelog}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${_changelog}")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${VQ_DOC_DIR}" TYPE FILE FILES "${_changelog}.gz")
