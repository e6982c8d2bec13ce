# The layering of the subsystems, checked over the link interfaces of the
# targets when the build is configured. A link that breaks it fails the
# configure, naming the target, what it reaches and the rule.
#
# GW_LAYERS is the whole rule, one row a family of targets:
#   rank    a target may reach (link, directly or through others) the targets
#           of its own family and of the families of a lower rank, no others;
#   family  the family's name, for the messages;
#   targets a regular expression over target names; a target belongs to the
#           first row that matches;
#   links   what it may link besides those targets: "nothing" (no target nor
#           library at all), "plain" (any library but Qt) or "Qt" (any).
# The viewer shares the engine's rank so that it reaches neither the engine
# nor the documents. A target of no row, or made in one of the
# GW_UNRANKED_FOLDERS, is not checked, and no checked target may reach it.
set(GW_LAYERS
  # rank  family       targets                                links
  "0      platform     ^gw_platform_                          Qt"
  "1      engine       ^gw_engine$                            nothing"
  "1      viewer       ^(gw_viewer_.*|Glyphscope)$            Qt"
  "2      documents    ^gw_documents_                         plain"
  "3      editor-core  ^gw_editor_core$                       plain"
  "4      editor       ^(gw_editor_.*|GlyphwrightBundle)$     Qt"
  "4      filter       ^(gw_filter|Glyphwright)$              plain"
  "4      host         ^(gw_host|gw_host_images|gwhost)$      plain"
)
set(GW_QT_LIBRARIES "^Qt[0-9]*::")
# The tests and benchmarks link what they measure, across the layers: their
# targets have no rank.
set(GW_UNRANKED_FOLDERS tests bench)

# Every library and program that links, directly or through others.
function(gw_link_closure target out)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:x> and the like still link x.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
      if(link STREQUAL "" OR link MATCHES "^\\$<" OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      list(APPEND pending ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(gw_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    gw_targets_below(${child} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Sets <prefix>_rank, _family and _links from the row of GW_LAYERS the target
# belongs to; _rank is empty for a target of no row or of an unranked folder.
function(gw_layer_of target prefix)
  set(${prefix}_rank "" PARENT_SCOPE)
  get_target_property(folder ${target} SOURCE_DIR)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
  string(REGEX MATCH "^[^/]+" folder "${folder}")
  if(folder IN_LIST GW_UNRANKED_FOLDERS)
    return()
  endif()
  foreach(row IN LISTS GW_LAYERS)
    string(REGEX MATCHALL "[^ ]+" fields "${row}")
    list(GET fields 2 pattern)
    if(target MATCHES "${pattern}")
      list(GET fields 0 rank)
      list(GET fields 1 family)
      list(GET fields 3 links)
      set(${prefix}_rank ${rank} PARENT_SCOPE)
      set(${prefix}_family ${family} PARENT_SCOPE)
      set(${prefix}_links ${links} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# True for a target of this project (not imported); aliases name their target.
function(gw_project_target name out)
  set(result "")
  if(TARGET ${name})
    get_target_property(aliased ${name} ALIASED_TARGET)
    if(aliased)
      set(name ${aliased})
    endif()
    get_target_property(imported ${name} IMPORTED)
    if(NOT imported)
      set(result ${name})
    endif()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(gw_check_layering)
  gw_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(broken)
  foreach(target IN LISTS targets)
    gw_layer_of(${target} own)
    if(own_rank STREQUAL "")
      continue()
    endif()
    set(where "${own_family}, rank ${own_rank}")
    gw_link_closure(${target} closure)
    foreach(link IN LISTS closure)
      gw_project_target(${link} reached)
      if(own_links STREQUAL "nothing")
        list(APPEND broken "${target} links ${link}: ${own_family} links nothing")
      elseif(reached)
        gw_layer_of(${reached} other)
        if(other_rank STREQUAL "")
          list(APPEND broken "${target} links ${link}, which has no rank in GW_LAYERS")
        elseif(NOT other_family STREQUAL own_family AND NOT other_rank LESS own_rank)
          list(APPEND broken "${target} links ${link}: ${where}, links no ${other_family} (rank ${other_rank})")
        endif()
      elseif(link MATCHES "${GW_QT_LIBRARIES}" AND NOT own_links STREQUAL "Qt")
        list(APPEND broken "${target} links ${link}: ${where}, links no Qt")
      endif()
    endforeach()
  endforeach()
  if(broken)
    list(JOIN broken "\n  " text)
    message(FATAL_ERROR "Links that break the layering of the subsystems "
                        "(GW_LAYERS in cmake/GlyphwrightLayering.cmake):\n  ${text}")
  endif()
endfunction()
