# A Debian package of the install rules: `make deb` (or `cpack -G DEB` in the build folder)
# writes quillmark_VERSION_ARCH.deb into the build folder. The package's dependencies come
# from the shared libraries the executables link (dpkg-shlibdeps); the Debian documents and
# compressed man pages are put in place by deb/Finish.cmake once the files are staged.
# CPack installs through the "preinstall" target, which would otherwise build every test and
# benchmark first; `make deb` builds what the install rules need (and CI has built all).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quillmark)
set(CPACK_PACKAGE_CONTACT "Quillmark developers <developers@quillmark.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fill in and print a page of self-adhesive labels")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmark fills in one page of self-adhesive labels: pick a label stock\n"
    "from the catalogue, type formatted text into the labels on a true-scale\n"
    "picture of the page, copy a label to the next or to all, save the page,\n"
    "open it again and print it, on a printer or to PDF, shifted by fine\n"
    "adjustments in thousandths of an inch.\n"
    "The command-line companion qmktool lists the layouts, shows a page and\n"
    "writes new pages for scripts.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quillmark.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Wayland desktops: the program runs natively with Qt's Wayland platform plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-wine")
# Directories belong to root with the usual modes, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(QM_DEB_DIR ${CMAKE_CURRENT_LIST_DIR}/deb)
set(CPACK_PRE_BUILD_SCRIPTS ${QM_DEB_DIR}/Finish.cmake)
include(CPack)
