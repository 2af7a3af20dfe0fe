/*
 * Lists shader names as compile-time constants. The renderer finds a shader by this text, so a
 * typing error compiles and shows up only when the shader is looked up.
 */
#pragma once
#include <string_view>

// Shader names of the renderer.
class ShadeConfig {
public:
    static constexpr std::string_view shader_legacy_diffuse = "Legacy/Diffuse";
    static constexpr std::string_view shader_legacy_transparent_diffuse = "Legacy/Transparent/Diffuse";
    static constexpr std::string_view shader_meshUI = "Custom/NewSurfaceShader";
    static constexpr std::string_view shader_portal = "Custom/Portal";
    static constexpr std::string_view shader_back = "Custom/BackObject";
};
