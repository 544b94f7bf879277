# What `cmake --install` puts where, under the prefix (/usr/local unless --prefix says otherwise).
# tools/install.sh stages these same files and moves them to the per-user places.
set(ZESTBOX_VST3_INSTALL_DIR "lib/vst3" CACHE STRING "Folder of the VST3 bundle, under the prefix")
set(ZESTBOX_LV2_INSTALL_DIR "lib/lv2" CACHE STRING "Folder of the LV2 bundle, under the prefix")
set(ZESTBOX_VST3_PRESETS_INSTALL_DIR "share/vst3/presets" CACHE STRING
  "Folder VST3 hosts search for presets (by company and plug-in), under the prefix")

get_target_property(zestbox_vst3_bundle Zestbox_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
get_target_property(zestbox_lv2_bundle Zestbox_LV2 JUCE_PLUGIN_ARTEFACT_FILE)
install(DIRECTORY "${zestbox_vst3_bundle}" DESTINATION "${ZESTBOX_VST3_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${zestbox_lv2_bundle}" DESTINATION "${ZESTBOX_LV2_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${ZESTBOX_VST3_PRESETS}/" DESTINATION "${ZESTBOX_VST3_PRESETS_INSTALL_DIR}")
install(PROGRAMS $<TARGET_FILE:Zestbox_Standalone> DESTINATION bin RENAME zestbox)
install(TARGETS zestbox_render RUNTIME DESTINATION bin)
install(FILES resources/desktop/zestbox.desktop DESTINATION share/applications)
install(FILES resources/desktop/zestbox.png DESTINATION share/icons/hicolor/128x128/apps)
install(FILES LICENSE README.md resources/FusionPixel12-OFL.txt DESTINATION share/doc/zestbox)
