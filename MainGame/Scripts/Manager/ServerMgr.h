#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Engine/Scene/Routine.h"
#include "Engine/Services/HttpClient.h"

class GameMgr;

enum class HttpRequestCallback { Success = 0, Error = 1 };

// HTTP requests run as routines on GameMgr. The `Ie`/`ie` operations return the routine without
// starting it; the others start it. A callback that is not set is skipped.
class ServerMgr {
public:
    using UploadCallback = std::function<void(HttpRequestCallback)>;
    using TextCallback = std::function<void(HttpRequestCallback, const std::string&)>;
    using RequestCallback = std::function<void(const Engine::HttpRequest&)>;
    using ProgressCallback = std::function<void(float)>;
    using ImageCallback = std::function<void(const Engine::HttpRequest&, HttpRequestCallback)>;

    // Larger downloads (bundles, images) may hold this much.
    static constexpr std::size_t MaxDownloadBytes = 32u * 1024u * 1024u;

    explicit ServerMgr(GameMgr* gameMgr);

    GameMgr* gameMgr;

    // POST of the form: Error on a connection or protocol (HTTP 4xx/5xx) error, else Success.
    static Engine::Routine IeUpload(std::string url, Engine::HttpForm form, UploadCallback callback);
    // GET: (Error, "") on a connection or protocol error, else (Success, the body).
    static Engine::Routine IeDownload(std::string url, TextCallback callback);
    void DownloadFromURL(std::string url, TextCallback callback);
    // GET with the progress (0 to 1) once per frame while it runs, then the finished request.
    static Engine::Routine ieDownLoadAssetbunble(std::string url, RequestCallback callback,
                                                 ProgressCallback progressCallbackDownload);
    Engine::Coroutine DownloadAssetbundle(std::string url, RequestCallback callback,
                                          ProgressCallback progressCallbackDownload);
    // GET: the finished request, Success when it completed, else Error.
    static Engine::Routine ieDownloadImage(std::string url, ImageCallback callback);
    void DownloadImageServer(std::string url, ImageCallback callback);

    static bool Failed(const Engine::HttpResponse& response);

private:
    Engine::Coroutine Start(Engine::Routine routine);
};
