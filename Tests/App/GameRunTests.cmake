# Runs of the `game` binary that check how it ends: its exit status and what it prints.
set(GAME_RUN_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripts)
set(GAME_RUN_DATA ${CMAKE_BINARY_DIR}/run-data)

# game_run_test(NAME ARGS ... [EXIT_CODE n] [EXPECT re...] [REJECT re...] [AT_MOST_ONCE re...]
#               [ENV var=value...] [UNSET var...] [STALE_FILE path] [FRESH_DIR path] [TIMEOUT s])
function(game_run_test name)
  cmake_parse_arguments(A "" "EXIT_CODE;STALE_FILE;FRESH_DIR;TIMEOUT" "ARGS;EXPECT;REJECT;AT_MOST_ONCE;ENV;UNSET" ${ARGN})
  set(defs "-DGAME=$<TARGET_FILE:game>")
  foreach(key ARGS EXPECT REJECT AT_MOST_ONCE)
    if(A_${key})
      string(REPLACE ";" "\\;" escaped "${A_${key}}")
      list(APPEND defs "-D${key}=${escaped}")
    endif()
  endforeach()
  foreach(key EXIT_CODE STALE_FILE FRESH_DIR)
    if(DEFINED A_${key})
      list(APPEND defs "-D${key}=${A_${key}}")
    endif()
  endforeach()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${CMAKE_CURRENT_LIST_DIR}/RunGame.cmake)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set(modify)
  foreach(var IN LISTS A_UNSET)
    list(APPEND modify "${var}=unset:")
  endforeach()
  # The GL and sound drivers keep what they allocate for the process's life: no leak checks.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;${A_ENV}"
    ENVIRONMENT_MODIFICATION "${modify}"
    # A machine that cannot make an offscreen GL context cannot take a screenshot at all.
    SKIP_REGULAR_EXPRESSION "no offscreen GL context")
endfunction()

set(headless --headless --seed 1 --data-dir ${GAME_RUN_DATA})

# A bad input script ends the run with its reason and the usage status, nothing after it.
foreach(script missing.json not-json.json events-not-a-list.json no-type.json .)
  string(MAKE_C_IDENTIFIER "${script}" id)
  game_run_test(game_bad_script_${id} ARGS ${headless} --frames 5 --script ${GAME_RUN_SCRIPTS}/${script}
    EXIT_CODE 2 EXPECT "ScriptedInputSource: (bad script|cannot read)" REJECT "no backend could start")
endforeach()

# Options outside their ranges are usage errors that name the option and the range.
set(i 0)
foreach(bad "--frames;-7;--frames.*at least 1" "--frames;0;--frames.*at least 1"
            "--dpi;1e30;--dpi 1e30.*50-1000" "--dpi;49.9;--dpi.*50-1000" "--dpi;nan;--dpi.*50-1000"
            "--screen;0x0;--screen 0x0.*100-16384" "--screen;100000x100000;--screen.*100-16384"
            "--screen;99x200;--screen.*100-16384" "--screen;450x;--screen.*WxH" "--screen;450x1050junk;--screen.*WxH")
  list(GET bad 0 option)
  list(GET bad 1 value)
  list(GET bad 2 message)
  math(EXPR i "${i} + 1")
  game_run_test(game_option_range_${i} ARGS ${headless} ${option} ${value} EXIT_CODE 2 EXPECT "${message}"
    REJECT "stopped after" TIMEOUT 30)
endforeach()
game_run_test(game_option_range_edges ARGS ${headless} --frames 1 --dpi 50 --screen 100x16384 EXIT_CODE 0
  EXPECT "stopped after 1 frames")

# The message counts the frames run; a stale temporary of the data folder goes at start.
game_run_test(game_reports_the_frames_run ARGS ${headless} --frames 7 EXIT_CODE 0 EXPECT "stopped after 7 frames"
  STALE_FILE ${GAME_RUN_DATA}/DataSandBox/.Slot0.tmp-1-0)

# A screenshot that was not written is an error that says why.
game_run_test(game_screenshot_unwritable ARGS --seed 1 --data-dir ${GAME_RUN_DATA} --silent --frames 2
  --screenshot ${GAME_RUN_DATA} EXIT_CODE 1 EXPECT "cannot write the frame to")

# Without a display the game says so in one line and stops; it never runs unseen.
game_run_test(game_without_a_display ARGS --seed 1 --data-dir ${GAME_RUN_DATA} --frames 3 EXIT_CODE 1
  EXPECT "cannot open a window: no display.*--headless" REJECT "running headless|SdlGlBackend" AT_MOST_ONCE "."
  UNSET DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER TIMEOUT 30)

# A plain start with the sound device tried: no debug leftovers, no driver chatter, a missing
# device reported once.
game_run_test(game_start_is_quiet ARGS --seed 1 --data-dir ${GAME_RUN_DATA} --frames 3
  --screenshot ${GAME_RUN_DATA}/quiet.png EXIT_CODE 0 REJECT "ALSA lib;enter sandbox"
  AT_MOST_ONCE "AudioSystem" ENV SDL_AUDIODRIVER=alsa)

# Back on the home screen quits before the frame to write: no picture, an error that says so.
# The scripts close the start's interstitial (frame 800) first.
game_run_test(game_screenshot_after_a_quit ARGS --seed 1 --data-dir ${GAME_RUN_DATA}/quit --silent --frames 900
  --screenshot ${GAME_RUN_DATA}/quit/never.png --script ${GAME_RUN_SCRIPTS}/back-on-home.json EXIT_CODE 1 FRESH_DIR ${GAME_RUN_DATA}/quit
  EXPECT "never.png not written: the game quit after 85[0-9] of 900 frames;stopped after 85[0-9] frames"
  REJECT "stopped after (900|-1) frames")

# Quitting with the pause popup (and its MREC) up: every OnDisable runs cleanly.
game_run_test(game_quit_with_the_pause_popup_up ARGS --seed 1 --data-dir ${GAME_RUN_DATA}/pause --silent --frames 1000
  --screenshot ${GAME_RUN_DATA}/pause/paused.png --script ${GAME_RUN_SCRIPTS}/pause-in-sandbox.json EXIT_CODE 0 FRESH_DIR ${GAME_RUN_DATA}/pause
  REJECT "OnDisable;has not started")

# Authoring tools: one operation on a template, written back as a template; a thumbnail name
# that would leave its folder is refused; the voxel test scene runs its keys.
game_run_test(game_tool_sort_writes_a_template ARGS --data-dir ${GAME_RUN_DATA} --tool SortChildByLocalPos
  --template Others/ToolSample --out ${GAME_RUN_DATA}/tool/sorted.json EXIT_CODE 0 EXPECT "wrote ${GAME_RUN_DATA}/tool/sorted.json")
game_run_test(game_tool_edge_markers_write_a_scene ARGS --data-dir ${GAME_RUN_DATA} --tool CreatePointInEdgeBound
  --template Others/ToolSample --out ${GAME_RUN_DATA}/tool/markers.json EXIT_CODE 0 EXPECT "wrote ${GAME_RUN_DATA}/tool/markers.json")
game_run_test(game_tool_edge_markers_need_children ARGS --data-dir ${GAME_RUN_DATA} --tool CreatePointInEdgeBound
  --template Others/ToolSample --object far --out ${GAME_RUN_DATA}/tool/none.json EXIT_CODE 1 EXPECT "CreatePointInEdgeBound refused")
game_run_test(game_tool_unknown ARGS --data-dir ${GAME_RUN_DATA} --tool Polish --template Others/ToolSample
  EXIT_CODE 2 EXPECT "no tool \"Polish\"")
game_run_test(game_tool_thumbnail_name_refused ARGS --data-dir ${GAME_RUN_DATA} --tool thumbnail
  --template Others/ToolSample --out ../escape EXIT_CODE 2 EXPECT "must be a plain file name")
game_run_test(game_tool_thumbnail ARGS --data-dir ${GAME_RUN_DATA} --tool thumbnail --template Others/ToolSample
  --out sample EXIT_CODE 0 EXPECT "thumbnail wrote RenderModel/sample.png")
game_run_test(game_voxel_test_scene ARGS --seed 1 --data-dir ${GAME_RUN_DATA} --silent --scene VoxelTest --frames 10
  --script ${PROJECT_SOURCE_DIR}/tools/voxel_test_keys.json --screenshot ${GAME_RUN_DATA}/voxel.png
  EXIT_CODE 0 EXPECT "startparse")

# Developer test scenes: 120 headless frames each with their keys and presses, and no error.
set(dev_input ${PROJECT_SOURCE_DIR}/tools/dev_test_input)
game_run_test(game_dev_scene_spawn_map ARGS ${headless} --silent --scene TestSpawnMap --frames 120
  --script ${dev_input}/TestSpawnMap.json EXIT_CODE 0 REJECT "error: ")
game_run_test(game_dev_scene_2d_body ARGS ${headless} --silent --scene Test2DPhysisc --frames 120
  EXIT_CODE 0 EXPECT "dfgdf" REJECT "error: ")
game_run_test(game_dev_scene_script ARGS ${headless} --silent --scene TestScript --frames 120
  --script ${dev_input}/TestScript.json EXIT_CODE 0 EXPECT "<ModelMatrix>" REJECT "error: ")
game_run_test(game_dev_scene_time_anim ARGS ${headless} --silent --scene TestTimeAnim --frames 120
  --script ${dev_input}/TestTimeAnim.json EXIT_CODE 0 EXPECT "(^|\n)0\\.[0-9]+\n" REJECT "error: ")
game_run_test(game_dev_scene_explosion ARGS ${headless} --silent --scene TestExplosionImpact --frames 120
  --screen 540x960 --script ${dev_input}/TestExplosionImpact.json EXIT_CODE 0 REJECT "error: ")
