# Every library the project stands on; scripts/bootstrap installs them (Debian 12 packages).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(glm REQUIRED)
find_package(box2d REQUIRED)
find_package(Bullet REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(pugixml REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
if(GAME_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(GAME_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Debian installs single- and double-precision Bullet side by side (libBulletDynamics.so and
# libBulletDynamics-float64.so). The headers are built for single precision, and headers and a
# library that disagree on BT_USE_DOUBLE_PRECISION corrupt memory without a word, so the float
# libraries are named one by one and anything else stops the configure step. The physics layer
# also checks sizeof(btScalar) at compile time.
if(BULLET_DEFINITIONS MATCHES "BT_USE_DOUBLE_PRECISION" OR CMAKE_CXX_FLAGS MATCHES "BT_USE_DOUBLE_PRECISION")
  message(FATAL_ERROR "Bullet must be used in single precision; BT_USE_DOUBLE_PRECISION is set")
endif()
set(GAME_BULLET_LIBRARIES)
foreach(part BulletDynamics BulletCollision LinearMath)
  find_library(GAME_BULLET_${part} NAMES ${part} NAMES_PER_DIR REQUIRED)
  if(GAME_BULLET_${part} MATCHES "float64|double")
    message(FATAL_ERROR "Bullet library ${GAME_BULLET_${part}} is a double-precision build; the float one is needed")
  endif()
  list(APPEND GAME_BULLET_LIBRARIES ${GAME_BULLET_${part}})
endforeach()
add_library(game_bullet INTERFACE)
target_include_directories(game_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(game_bullet INTERFACE ${GAME_BULLET_LIBRARIES})

set(GAME_ENGINE_DEPS
  SDL2::SDL2 SDL2_mixer::SDL2_mixer glm::glm box2d::box2d game_bullet
  nlohmann_json::nlohmann_json pugixml::pugixml CURL::libcurl fmt::fmt
  PkgConfig::EPOXY PkgConfig::STB Threads::Threads)
