# The plug-in: one shared-code library (JUCE compiles once) and the three formats built from it:
# the Standalone and the VST3 through the framework's wrappers, the LV2 through our own (lv2/).
set(ZESTBOX_LV2_URI "https://zestbox.audio/plugins/zestbox")

add_subdirectory(resources)

juce_add_plugin(Zestbox
  # No web site and no e-mail exist: both stay unset rather than holding placeholders.
  COMPANY_NAME "Zestbox"
  PRODUCT_NAME "Zestbox"
  DESCRIPTION "Stereo saturation with five sauces, single-band or multiband"
  VERSION ${PROJECT_VERSION}
  PLUGIN_MANUFACTURER_CODE Zstb
  PLUGIN_CODE Zstx
  FORMATS Standalone VST3
  IS_SYNTH FALSE
  NEEDS_MIDI_INPUT FALSE
  NEEDS_MIDI_OUTPUT FALSE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS FALSE
  COPY_PLUGIN_AFTER_BUILD FALSE
  VST3_CATEGORIES Fx Distortion)

# A VST3 host knows the plug-in by its processor class ID, which the framework's wrapper composes
# from two fixed words and the manufacturer and plug-in codes: 32 hex digits, as preset files and
# Ardour write it.
get_target_property(zestbox_manufacturer_code Zestbox JUCE_PLUGIN_MANUFACTURER_CODE)
get_target_property(zestbox_plugin_code Zestbox JUCE_PLUGIN_CODE)
string(HEX "${zestbox_manufacturer_code}${zestbox_plugin_code}" zestbox_codes_hex)
string(TOUPPER "ABCDEF019182FAEB${zestbox_codes_hex}" ZESTBOX_VST3_CLASS_ID)

target_compile_definitions(Zestbox
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    # FLAC comes from Debian's libFLAC: Debian's JUCE leaves out the bundled copy.
    JUCE_USE_FLAC=1
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_USE_OGGVORBIS=0)

target_include_directories(Zestbox PUBLIC ${PROJECT_SOURCE_DIR})

add_subdirectory(processor)
add_subdirectory(editor)
add_subdirectory(look)

target_link_libraries(Zestbox
  PRIVATE
    zestbox_engine
    juce::juce_audio_utils
    juce::juce_dsp
  PUBLIC
    juce::juce_recommended_config_flags
    juce::juce_recommended_lto_flags)
target_link_libraries(Zestbox PRIVATE ZestboxResources)

# The Standalone application's own main() answers --help and --version before the framework
# starts; its own application class adds the zoom levels to the window's Options menu.
target_sources(Zestbox_Standalone PRIVATE
  ${PROJECT_SOURCE_DIR}/standalone/StandaloneMain.cpp
  ${PROJECT_SOURCE_DIR}/standalone/StandaloneApp.cpp
  ${PROJECT_SOURCE_DIR}/standalone/UnnamedDeviceFallback.cpp)
target_compile_definitions(Zestbox_Standalone PRIVATE
  JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1 JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)

find_package(PkgConfig REQUIRED)
pkg_check_modules(ZESTBOX_FLAC REQUIRED IMPORTED_TARGET flac)
target_link_libraries(Zestbox PRIVATE PkgConfig::ZESTBOX_FLAC)

# JACK next to ALSA in the Standalone. The framework needs only JACK's headers to build and loads
# libjack when it looks for devices, so the program is not linked with it and runs without it.
pkg_check_modules(ZESTBOX_JACK REQUIRED jack)
target_compile_definitions(Zestbox PUBLIC JUCE_JACK=1)
target_include_directories(Zestbox PRIVATE ${ZESTBOX_JACK_INCLUDE_DIRS})

# Tests, benchmarks and tools link the shared code and build with its includes and definitions.
add_library(zestbox_shared INTERFACE)
target_link_libraries(zestbox_shared INTERFACE Zestbox zestbox_engine)
target_include_directories(zestbox_shared INTERFACE $<TARGET_PROPERTY:Zestbox,INCLUDE_DIRECTORIES>)
target_compile_definitions(zestbox_shared INTERFACE $<TARGET_PROPERTY:Zestbox,COMPILE_DEFINITIONS>)

# The recommended flags link with -flto, which runs its code generation jobs one at a time;
# -flto=auto spreads them over the available cores (a gcc option; clang has its own).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_link_options(Zestbox PUBLIC -flto=auto)
endif()

add_subdirectory(lv2)
add_subdirectory(vst3)
