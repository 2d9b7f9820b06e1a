# pellix_resource_library(<target> <alias> ENTRIES <entry>...)
#
# An object library holding Qt resources at the root prefix ":/". Each entry is a
# <file alias="..."> line of a .qrc. The .qrc is written at configure time so that
# qt5_add_resources reads its file list and makes rcc depend on the files, generated
# ones included: a file that changes re-runs rcc.
function(pellix_resource_library target alias)
  cmake_parse_arguments(R "" "" "ENTRIES" ${ARGN})
  list(JOIN R_ENTRIES "\n    " resourceEntries)
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT [[
<!DOCTYPE RCC>
<RCC version="1.0">
  <qresource prefix="/">
    @resourceEntries@
  </qresource>
</RCC>
]] @ONLY)
  qt5_add_resources(resourceSources ${qrc})
  add_library(${target} OBJECT ${resourceSources})
  add_library(${alias} ALIAS ${target})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${target} PUBLIC Qt5::Core)
endfunction()
