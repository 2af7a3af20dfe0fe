#pragma once
#include <string>

// `game --tool NAME --template PATH [--object CHILD] [--out FILE]`: loads an object template
// into an editing scene and runs one content-authoring operation on it.
//   - a model-preparation operation (SortChildByLocalPos, AlignBodyPart, AlignChildToCenterBound,
//     ClearChilds, AddBoxColliderWithBound, AddComponentToChilds, CreatePointInEdgeBound) runs on
//     the template's root, or on the child at CHILD, and the whole tree is written as a template
//     to FILE; CreatePointInEdgeBound writes a scene instead, the tree and its nine markers as
//     the roots;
//   - "thumbnail" draws the template with a tool camera into a render texture and saves it as
//     "<data folder>/RenderModel/<FILE>.png" (FILE a plain name; default: the template's name).
struct ToolOptions {
    std::string tool;
    std::string templatePath;
    std::string object;
    std::string out;
    int thumbnailSize = 256;
};

class ToolRunner {
public:
    // The exit status: 0 done, 1 the operation or the write failed, 2 a bad request. Every
    // failure is logged.
    static int Run(const ToolOptions& options);
};
