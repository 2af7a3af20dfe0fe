/*
 * Runs one content-authoring tool on a template and turns the outcome into an exit status.
 * ToolRunner::Run checks the request, puts an instance of the template into an empty scene and
 * picks the root or a named child as target. It then goes one of two ways: a member function of
 * MyGameobjectUltil edits the tree, which is written to a file, or an offscreen camera draws the
 * target for a picture. Both ways work on the active scene, so it has to exist before either
 * starts, and the runtime is reset after they return.
 */
#include "App/ToolRunner.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <glm/trigonometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TemplateWriter.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "MainGame/Scripts/Utils/FileUltil.h"
#include "MainGame/Scripts/Utils/MyGameobjectUltil.h"
#include "MainGame/Scripts/Utils/RenderModelTo2D.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {

// The values Run returns and main hands back as the process status; main's own usage errors use 2
// as well.
constexpr int kOk = 0, kFailed = 1, kBadRequest = 2;

// Logs and returns the given code, so that a caller can report and leave in a single return
// statement.
int Fail(int code, const std::string& message) {
    Engine::Debug::LogError("game --tool: " + message);
    return code;
}

using Operation = bool (MyGameobjectUltil::*)();
// Maps the text of --tool to the member function it runs. The map is built on the first call and
// shared afterwards. A name added here also belongs in the list spelled out in Run's error
// message. "thumbnail" is absent because it is no member function of the component.
const std::map<std::string, Operation, std::less<>>& Operations() {
    static const std::map<std::string, Operation, std::less<>> ops = {
        {"SortChildByLocalPos", &MyGameobjectUltil::SortChildByLocalPos},
        {"AlignBodyPart", &MyGameobjectUltil::AlignBodyPart},
        {"AlignChildToCenterBound", &MyGameobjectUltil::AlignChildToCenterBound},
        {"ClearChilds", &MyGameobjectUltil::ClearChilds},
        {"AddBoxColliderWithBound", &MyGameobjectUltil::AddBoxColliderWithBound},
        {"AddComponentToChilds", &MyGameobjectUltil::AddComponentToChilds},
        {"CreatePointInEdgeBound", &MyGameobjectUltil::CreatePointInEdgeBound},
    };
    return ops;
}

// The operation acts on target, but what gets written is the whole scene content or the tree under
// root, even when target is only a child. The output file is touched last, after the operation and
// the serialising have both succeeded.
int RunModelOperation(const ToolOptions& o, Operation op, Engine::GameObject* root, Engine::GameObject* target) {
    if (o.out.empty()) return Fail(kBadRequest, "--tool " + o.tool + " needs --out FILE for the written template");
    // A tool the template brings keeps its settings; otherwise one is added for the run and
    // works on the target itself.
    MyGameobjectUltil* tool = target->GetComponent<MyGameobjectUltil>();
    // Remembered apart from the pointer, because the operation may destroy the component and the
    // tool pointer must not be used after it.
    const bool added = tool == nullptr;
    if (added) {
        tool = target->AddComponent<MyGameobjectUltil>();
        tool->trParent = tool->trBody = target->transform();
        tool->baseString = target->name();
    }
    // A false result ends the run before anything is written.
    if (!(tool->*op)()) return Fail(kFailed, o.tool + " refused \"" + o.templatePath + "\"");
    // AddBoxColliderWithBound removes the component itself.
    if (added) {
        // Looked up again instead of reusing the tool pointer, which may be dangling by now.
        // Removing the helper before the write keeps it out of the saved tree.
        if (auto* left = target->GetComponent<MyGameobjectUltil>()) Engine::Object::DestroyImmediate(left);
    }
    // An operation that adds top-level objects (the edge markers) writes a scene: the tree and
    // those objects as its roots, in order. Otherwise the tree is written as a template.
    const auto& sceneRoots = Engine::SceneManager::GetActiveScene()->GetRootGameObjects();
    // One root means the operation stayed inside the tree. CreatePointInEdgeBound leaves the tree
    // plus nine markers, ten roots, so WriteScene is chosen.
    const std::vector<const Engine::GameObject*> roots(sceneRoots.begin(), sceneRoots.end());
    const auto written = roots.size() > 1 ? Engine::TemplateWriter::WriteScene(roots) : Engine::TemplateWriter::Write(*root);
    if (!written.error.empty()) return Fail(kFailed, "cannot write the result: " + written.error);
    try {
        // An exception from the write becomes status 1 here instead of leaving the program through
        // main.
        FileUltil::WriteFile(o.out, written.text, true);
    } catch (const std::exception& e) {
        return Fail(kFailed, e.what());
    }
    Engine::Debug::Log("game --tool: " + o.tool + " wrote " + o.out);
    return kOk;
}

// Only this path opens a GL context. The steps depend on their order: open the context, build the
// camera, render, save, release the GPU objects, shut the context down.
int RunThumbnail(const ToolOptions& o, Engine::GameObject* target) {
    const std::string name = o.out.empty() ? target->name() : o.out;
    // Checked before the backend starts, so a bad name is refused without opening a context. An
    // object's own name goes through the same test as one given by --out.
    if (!RenderModelTo2D::IsSafeFileName(name))
        return Fail(kBadRequest, "the thumbnail name \"" + name + "\" must be a plain file name");
    auto backend = Engine::Backend::Create(Engine::BackendKind::Offscreen);
    Engine::WindowSettings settings;
    settings.width = settings.height = o.thumbnailSize;
    if (!backend->Init(settings)) return Fail(kFailed, "no offscreen GL context for a thumbnail: " + backend->initFailure());

    // A perspective camera on -z of the model, far enough for its bounds to fill the picture.
    const Engine::Bounds box = UltilsFuntion::CalculateBoundGroupModel(target);
    // The floor of 0.5 keeps the camera away from the centre when the bounds are tiny or empty.
    const float radius = std::max(glm::length(box.extents), 0.5f);
    auto* camGo = Engine::GameObject::Create("Tool Camera");
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->orthographic = false;
    cam->fieldOfView = 40;
    // Distance is radius / tan(half the field of view), plus a tenth as margin. With 40 degrees
    // and a radius of 1 that is 1 / tan(20°) * 1.1, about 3.02 units; the smallest radius, 0.5,
    // gives about 1.51.
    camGo->transform()->SetPosition(box.center - glm::vec3(0, 0, radius / std::tan(glm::radians(cam->fieldOfView / 2)) * 1.1f));
    auto* saver = camGo->AddComponent<RenderModelTo2D>();
    // The camera and the saver share this one texture: the render fills it and the saver works
    // from it, so Render has to come before StartRender.
    saver->_renderTexture = std::make_shared<Engine::RenderTexture>(o.thumbnailSize, o.thumbnailSize);
    saver->filename = name;
    cam->targetTexture = saver->_renderTexture;
    Engine::FrameRenderer::Render();
    const bool saved = saver->StartRender();
    // GPU objects are let go while their context still exists. The result of the save is held in a
    // variable so that this clean-up runs whether or not it succeeded.
    Engine::RenderTexture::SetActive(nullptr);
    Engine::FrameRenderer::ReleaseGpu();
    backend->Shutdown();
    if (!saved) return Fail(kFailed, "the thumbnail was not saved");
    Engine::Debug::Log("game --tool: thumbnail wrote RenderModel/" + name + ".png");
    return kOk;
}

} // namespace

int ToolRunner::Run(const ToolOptions& o) {
    Engine::RegisterPresentation();
    Engine::RegisterPhysics3D();
    if (o.templatePath.empty()) return Fail(kBadRequest, "--tool needs --template PATH");
    // The end iterator is let through for "thumbnail" alone, which is why the dispatch below can
    // take it to mean the thumbnail path.
    const auto op = Operations().find(o.tool);
    if (o.tool != "thumbnail" && op == Operations().end())
        return Fail(kBadRequest, "no tool \"" + o.tool +
                                     "\" (thumbnail, SortChildByLocalPos, AlignBodyPart, AlignChildToCenterBound, ClearChilds, "
                                     "AddBoxColliderWithBound, AddComponentToChilds, CreatePointInEdgeBound)");
    const auto source = Engine::Resources::Load<Engine::GameObject>(o.templatePath);
    if (!source) return Fail(kBadRequest, "no readable template at \"" + o.templatePath + "\"");

    // A fresh scene holds nothing but this tree, which lets RunModelOperation read any further
    // root as something the operation added.
    Engine::SceneManager::CreateEmptyScene("ToolScene");
    Engine::GameObject* root = Engine::Object::Instantiate(source);
    root->SetName(source->name());  // the written template keeps its name
    Engine::GameObject* target = root;
    if (!o.object.empty()) {
        Engine::Transform* found = root->transform()->Find(o.object);
        if (!found) return Fail(kBadRequest, "\"" + o.templatePath + "\" has no object \"" + o.object + "\"");
        target = found->gameObject();
    }
    // The status is kept while the runtime is reset, then returned.
    const int code = op != Operations().end() ? RunModelOperation(o, op->second, root, target) : RunThumbnail(o, target);
    Engine::Runtime::Get().Reset();
    return code;
}
