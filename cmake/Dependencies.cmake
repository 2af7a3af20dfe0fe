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

add_library(game_bullet INTERFACE)
target_include_directories(game_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(game_bullet INTERFACE ${BULLET_LIBRARIES})

set(GAME_ENGINE_DEPS
  SDL2::SDL2 SDL2_mixer::SDL2_mixer glm::glm box2d::box2d game_bullet
  nlohmann_json::nlohmann_json pugixml::pugixml CURL::libcurl fmt::fmt
  PkgConfig::EPOXY PkgConfig::STB Threads::Threads)
