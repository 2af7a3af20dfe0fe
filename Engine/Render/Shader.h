#pragma once
#include <cstdint>
#include <string>
#include <glm/mat4x4.hpp>

namespace Engine {

// A linked GL program. Valid only under the context it was made in.
class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links; logs and returns false on failure.
    bool Build(const char* vertexSource, const char* fragmentSource);
    bool valid() const;
    void Use() const;
    int Uniform(const char* name) const;
    void SetMatrix(int location, const glm::mat4& m) const;
    void SetInt(int location, int v) const;
    unsigned program() const { return program_; }

private:
    void Release();
    unsigned program_ = 0;
    uint64_t generation_ = 0;
};

} // namespace Engine
