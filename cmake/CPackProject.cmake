# Read by cpack when it makes the package: the version is the program's with
# the release number of this moment (PackageVersion.cmake), and a Debian
# revision, so the changelog is the Debian one.
include("${CPACK_VQ_SOURCE_DIR}/cmake/PackageVersion.cmake")
vq_package_release("${CPACK_VQ_SOURCE_DIR}" _vq_release _vq_date)
set(CPACK_PACKAGE_VERSION "${CPACK_VQ_PROGRAM_VERSION}.${_vq_release}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
