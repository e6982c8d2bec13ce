# Lays out a plug-in bundle in the build tree:
#   ROOT/Contents/{Info.plist, Linux/Glyphwright.so,
#     Resources/GlyphwrightBundle.bundle/Contents/{Info.plist, Linux/GlyphwrightBundle.so, Resources/...}}
#
# gw_plugin_bundle(NAME <custom target> ROOT <folder> PLUGIN_TARGET <target>
#                  [EDITOR_TARGET <target>] [EDITOR_RESOURCES <files or folders>...])
# Without EDITOR_TARGET the editor bundle is left out (and removed if an
# earlier configuration made one), so the plug-in cannot find it.
# Cached so that the functions work from any folder of the build.
set(GW_PLUGIN_BUNDLE_IDENTIFIER org.glyphwright.Glyphwright CACHE INTERNAL "Identifier of Glyphwright.plugin")
set(GW_EDITOR_BUNDLE_IDENTIFIER org.glyphwright.GlyphwrightBundle CACHE INTERNAL "Identifier of the editor bundle")

function(gw_write_bundle_info_plist path executable identifier name package_type)
  set(GW_BUNDLE_EXECUTABLE ${executable})
  set(GW_BUNDLE_IDENTIFIER ${identifier})
  set(GW_BUNDLE_NAME ${name})
  set(GW_BUNDLE_PACKAGE_TYPE ${package_type})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Info.plist.in ${path} @ONLY)
endfunction()

function(gw_plugin_bundle)
  cmake_parse_arguments(ARG "" "NAME;ROOT;PLUGIN_TARGET;EDITOR_TARGET" "EDITOR_RESOURCES" ${ARGN})
  set(contents ${ARG_ROOT}/Contents)
  set(editor ${contents}/Resources/GlyphwrightBundle.bundle/Contents)
  gw_write_bundle_info_plist(${contents}/Info.plist Glyphwright.so ${GW_PLUGIN_BUNDLE_IDENTIFIER} Glyphwright 8BFM)
  set(commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${contents}/Linux
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${ARG_PLUGIN_TARGET}> ${contents}/Linux/Glyphwright.so)
  set(depends ${ARG_PLUGIN_TARGET})
  if(ARG_EDITOR_TARGET)
    gw_write_bundle_info_plist(${editor}/Info.plist GlyphwrightBundle.so ${GW_EDITOR_BUNDLE_IDENTIFIER}
                               GlyphwrightBundle BNDL)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${editor}/Linux ${editor}/Resources
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${ARG_EDITOR_TARGET}>
              ${editor}/Linux/GlyphwrightBundle.so)
    list(APPEND depends ${ARG_EDITOR_TARGET})
    foreach(resource IN LISTS ARG_EDITOR_RESOURCES)
      get_filename_component(resource_name ${resource} NAME)
      if(IS_DIRECTORY ${resource})
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_directory ${resource} ${editor}/Resources/${resource_name})
      else()
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${resource} ${editor}/Resources/)
      endif()
    endforeach()
  else()
    file(REMOVE_RECURSE ${contents}/Resources/GlyphwrightBundle.bundle)
  endif()
  add_custom_target(${ARG_NAME} ALL ${commands} DEPENDS ${depends} VERBATIM)
endfunction()
