/*
 * Runs HTTP uploads and downloads as coroutines that check a request once per frame and report
 * through a callback when it is done. The engine's service poll advances the requests, so each
 * routine makes sure the poll is hooked before it sends anything. The non-static wrappers pass
 * their routine to Start, which needs a GameMgr; the static routines can be run by any owner.
 */
#include "MainGame/Scripts/Manager/ServerMgr.h"

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "MainGame/Scripts/Manager/GameMgr.h"

namespace {

// Requests complete in HttpClient::Poll, once per frame before routines resume.
void HookPoll() {
    // Shared by all callers, so the poll is subscribed once however many managers or requests
    // exist; otherwise each call would add another poll per frame.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Engine::Runtime::Get().onServicePoll.Add([] { Engine::HttpClient::Poll(); });
}

Engine::HttpGetOptions DownloadOptions() {
    Engine::HttpGetOptions o;
    // The cap is 32 * 1024 * 1024 = 33554432 bytes and applies to text, bundle and image downloads
    // alike.
    o.maxBodyBytes = ServerMgr::MaxDownloadBytes;
    return o;
}

} // namespace

ServerMgr::ServerMgr(GameMgr* gameMgr) : gameMgr(gameMgr) { HookPoll(); }

// A lost connection fails whatever its status, and a completed exchange fails from 400 up: 404 is
// a failure, 304 is not.
bool ServerMgr::Failed(const Engine::HttpResponse& response) { return !response.succeeded || response.status >= 400; }

Engine::Coroutine ServerMgr::Start(Engine::Routine routine) {
    // Without a GameMgr the routine is dropped: the caller gets an empty handle and the callback
    // is not called.
    if (!gameMgr) {
        Engine::Debug::LogError("ServerMgr: no GameMgr to run the request on");
        return {};
    }
    return gameMgr->StartCoroutine(std::move(routine));
}

Engine::Routine ServerMgr::IeUpload(std::string url, Engine::HttpForm form, UploadCallback callback) {
    // The routine is static and may run without a ServerMgr ever being constructed, so the
    // constructor's hook cannot be relied on.
    HookPoll();
    auto request = Engine::HttpClient::PostForm(url, form);
    while (!request->IsDone()) co_await Engine::WaitForNextFrame{};
    if (callback) callback(Failed(request->Response()) ? HttpRequestCallback::Error : HttpRequestCallback::Success);
}

Engine::Routine ServerMgr::IeDownload(std::string url, TextCallback callback) {
    HookPoll();
    auto request = Engine::HttpClient::Get(url, DownloadOptions());
    while (!request->IsDone()) co_await Engine::WaitForNextFrame{};
    if (!callback) co_return;
    if (Failed(request->Response())) callback(HttpRequestCallback::Error, std::string());
    else callback(HttpRequestCallback::Success, request->Response().body);
}

void ServerMgr::DownloadFromURL(std::string url, TextCallback callback) {
    Start(IeDownload(std::move(url), std::move(callback)));
}

Engine::Routine ServerMgr::ieDownLoadAssetbunble(std::string url, RequestCallback callback,
                                                 ProgressCallback progressCallbackDownload) {
    HookPoll();
    auto request = Engine::HttpClient::Get(url, DownloadOptions());
    while (!request->IsDone()) {
        // Progress is reported only while the request is unfinished, so a final 1 is not
        // guaranteed; treat the completion callback as the end.
        if (progressCallbackDownload) progressCallbackDownload(request->DownloadProgress());
        co_await Engine::WaitForNextFrame{};
    }
    // No result flag is passed, so the receiver has to test the response itself, for example with
    // Failed.
    if (callback) callback(*request);
}

Engine::Coroutine ServerMgr::DownloadAssetbundle(std::string url, RequestCallback callback,
                                                 ProgressCallback progressCallbackDownload) {
    return Start(ieDownLoadAssetbunble(std::move(url), std::move(callback), std::move(progressCallbackDownload)));
}

Engine::Routine ServerMgr::ieDownloadImage(std::string url, ImageCallback callback) {
    HookPoll();
    auto request = Engine::HttpClient::Get(url, DownloadOptions());
    while (!request->IsDone()) co_await Engine::WaitForNextFrame{};
    if (callback) {
        callback(*request, Failed(request->Response()) ? HttpRequestCallback::Error : HttpRequestCallback::Success);
    }
}

void ServerMgr::DownloadImageServer(std::string url, ImageCallback callback) {
    Start(ieDownloadImage(std::move(url), std::move(callback)));
}
