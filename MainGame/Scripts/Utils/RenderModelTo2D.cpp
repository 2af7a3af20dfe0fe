/*
 * Reads a render texture back into a picture and writes it as a PNG under the persistent data
 * folder. StartRender checks the texture and the file name before doing any work, then puts the
 * name into the path pattern; a failure to encode or write is logged and returned as false.
 */
#include "MainGame/Scripts/Utils/RenderModelTo2D.h"

#include <exception>

#include "Engine/Core/Debug.h"
#include "Engine/IO/DataPath.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "MainGame/Scripts/Utils/FileUltil.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {
constexpr std::string_view kNameSlot = "{0}";
}

std::string RenderModelTo2D::PathPattern() {
    return Engine::DataPath::PersistentDataPath() + "/" + std::string(kFolder) + "/" + std::string(kNameSlot) + ".png";
}

bool RenderModelTo2D::IsSafeFileName(std::string_view name) {
    // Two dots in a row are refused anywhere, so "a..b" fails while "a.b" passes.
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

void RenderModelTo2D::Awake() { PathSave = PathPattern(); }

bool RenderModelTo2D::StartRender() {
    // Rebuilt on each call, so the slot searched for below is present whatever PathSave held
    // before; replace would throw if find returned npos.
    PathSave = PathPattern();
    if (!_renderTexture) {
        Engine::Debug::LogError("StartRender: no render texture is set");
        return false;
    }
    if (!IsSafeFileName(filename)) {
        Engine::Debug::LogError("StartRender: the thumbnail name \"" + filename +
                                "\" must be a plain file name (no \"/\", \"\\\" or \"..\")");
        return false;
    }
    const auto picture = UltilsFuntion::ToTexture2D(*_renderTexture);
    std::string path = PathSave;
    path.replace(path.find(kNameSlot), kNameSlot.size(), filename);
    try {
        FileUltil::WriteFile(path, picture->EncodeToPNG(), true);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("StartRender: ") + e.what());
        return false;
    }
    return true;
}

void RenderModelTo2D::VisitFields(Engine::FieldVisitor& v) { v.Field("filename", filename); }
