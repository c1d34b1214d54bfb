# The Debian package: "cpack -G DEB" in a build directory (the release build)
# packs what "cmake --install" installs, under /usr. Its dependencies are
# computed from the binaries by dpkg-shlibdeps (from dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${COMPANIONS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Companion programs of the nuclide-chart viewer TABULON")
set(CPACK_PACKAGE_CONTACT "TABULON companions maintainers <companions@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "OKAPIX indexes personal text files about nuclides and compiles colour-chart
sources against TABULON's reference tables; curedit paints TABULON's 15 x 15
cursor images; chartview draws chart files and the cursor file as PNG
pictures; okapix-make-chart writes chart sources coloured by half-life, decay
mode, discovery year, spin, abundance or the user's own data;
okapix-make-refdata builds reference tables from the nuclide table. The
nuclide table and the example data directory come from NUBASE2020.")

include(CPack)
