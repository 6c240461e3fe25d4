# How our targets are made: strict warnings, and the two kinds of library a source folder builds.

# Strict warnings for our own targets only; Qt's headers come in as system headers.
function(qm_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A model library: Qt Core and Gui only. The guard folder comes first on the include path, so
# including any QtWidgets header (<QWidget>, <QtWidgets/QWidget>, <QtWidgets>) fails the build.
function(qm_model_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/model-guard)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui)
  qm_target_warnings(${target})
endfunction()

# A widget library for the same folder.
function(qm_ui_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  qm_target_warnings(${target})
endfunction()
