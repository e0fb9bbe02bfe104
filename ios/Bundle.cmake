# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The iOS app: the game, the AppController host class, and res/ and fonts/ at the top of the bundle,
# where SDL_GetBasePath finds them.
set(BORIN_IOS_BUNDLE_ID "com.borin.game" CACHE STRING "The app's bundle identifier")
set(BORIN_IOS_TEAM "" CACHE STRING "The Apple development team that signs the app")

# iOS 14 is the first to honour UILaunchScreen; on an older one the app would open in a 320x480-point
# window (ios/README.md says why 14 rather than a launch storyboard).
if(CMAKE_OSX_DEPLOYMENT_TARGET AND CMAKE_OSX_DEPLOYMENT_TARGET VERSION_LESS 14.0)
  message(FATAL_ERROR "CMAKE_OSX_DEPLOYMENT_TARGET ${CMAKE_OSX_DEPLOYMENT_TARGET}: the app needs iOS 14.0 or later")
endif()

# res/, the game's own faces (fonts/: iOS has no fontconfig) and the licences of all, in the bundle's resources.
file(GLOB_RECURSE borin_resources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/res/*" "${PROJECT_SOURCE_DIR}/fonts/*")
list(APPEND borin_resources "${PROJECT_SOURCE_DIR}/copyright")
foreach(resource IN LISTS borin_resources)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${resource}")
  get_filename_component(folder "${relative}" DIRECTORY)
  # An iOS bundle is flat: CMake drops the "Resources" part.
  set_source_files_properties("${resource}" PROPERTIES MACOSX_PACKAGE_LOCATION "Resources/${folder}")
endforeach()

add_executable(borin MACOSX_BUNDLE src/main_phone.cpp ios/AppController.m ${borin_resources})
target_link_libraries(borin PRIVATE borin_app borin_phone_settings borin_native_objc PkgConfig::SDL2 SDL2main
  "-framework UIKit" "-framework GameKit" "-framework Foundation")
set_source_files_properties(ios/AppController.m PROPERTIES COMPILE_OPTIONS "-fobjc-arc")
set_target_properties(borin PROPERTIES
  MACOSX_BUNDLE_INFO_PLIST "${PROJECT_SOURCE_DIR}/ios/Info.plist"
  MACOSX_BUNDLE_GUI_IDENTIFIER "${BORIN_IOS_BUNDLE_ID}"
  XCODE_ATTRIBUTE_PRODUCT_BUNDLE_IDENTIFIER "${BORIN_IOS_BUNDLE_ID}"
  XCODE_ATTRIBUTE_TARGETED_DEVICE_FAMILY "1,2"
  XCODE_ATTRIBUTE_IPHONEOS_DEPLOYMENT_TARGET "14.0"
  XCODE_ATTRIBUTE_DEVELOPMENT_TEAM "${BORIN_IOS_TEAM}")
borin_target_defaults(borin)
