# Run by CPack on the staged files, before the .deb is made: Debian wants man pages and the
# changelog compressed without a time stamp, and a copyright file beside the changelog.
# CPACK_TEMPORARY_INSTALL_DIRECTORY is the staging root; the files lie under usr/ in it.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(EXISTS "${root}/usr")
  set(usr "${root}/usr")
else()
  file(GLOB usr LIST_DIRECTORIES true "${root}/*/usr")
endif()
if(NOT IS_DIRECTORY "${usr}")
  message(FATAL_ERROR "no usr/ staged under ${root}")
endif()

find_program(GZIP gzip REQUIRED)
file(GLOB man_pages "${usr}/share/man/man*/*.[1-9]")
foreach(page IN LISTS man_pages)
  execute_process(COMMAND "${GZIP}" -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/copyright" "${doc}/copyright")
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/changelog" "${doc}/changelog")
execute_process(COMMAND "${GZIP}" -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
