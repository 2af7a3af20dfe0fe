/*
 * Runs each HTTP request on its own worker thread and brings the result back to the thread that
 * polls. Start records a Job in the shared State and launches the worker; the worker runs Perform,
 * stores the result and sets finished under the State mutex. Poll then takes finished jobs out,
 * joins them, fills the caller's HttpRequest and runs the callback. Nothing reaches the caller's
 * response or callback until Poll is called.
 */
#include "Engine/Services/HttpClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "Engine/Core/Debug.h"

namespace Engine {
namespace {

// The worker writes finished and result under State::mutex. Once finished is set it writes nothing
// more to the job, so Poll may read result without the lock.
struct Job {
    std::shared_ptr<HttpRequest> request;
    HttpClient::Callback callback;
    std::thread worker;
    bool finished = false;
    HttpResponse result;
};

struct State {
    std::mutex mutex;
    std::condition_variable finishedCv;
    std::vector<std::shared_ptr<Job>> jobs;
    std::atomic<bool> shuttingDown{false};

    ~State() {
        // Abort transfers in flight so that quitting never waits for a slow server.
        shuttingDown = true;
        std::vector<std::shared_ptr<Job>> left;
        {
            // The list is emptied under the lock but joined outside it: a worker needs this mutex
            // to record its result, so joining while holding it would deadlock.
            std::lock_guard lock(mutex);
            left.swap(jobs);
        }
        for (auto& j : left) {
            if (j->worker.joinable()) j->worker.join();
        }
    }
};

State& S() {
    static State s;
    return s;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// The state of one transfer on its worker.
struct HttpTransfer {
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    HttpRequest* request = nullptr;
    // HttpRequest names this struct a friend, which is why it lives outside the unnamed namespace:
    // a type in there would be a different one, without access to progress_.
    static void SetProgress(HttpRequest* r, float p) { r->progress_.store(p); }
};

namespace {

using Transfer = HttpTransfer;

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so body never exceeds cap; a body of exactly cap bytes passes.
    // With a cap of 65536 and 60000 bytes held, a block of 5536 fits and one of 5537 ends the
    // transfer.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->request && dltotal > 0) Transfer::SetProgress(t->request, float(double(dlnow) / double(dltotal)));
    // A non-zero return makes curl abort, which lets ~State join the workers without waiting for
    // the server.
    return S().shuttingDown ? 1 : 0;
}

HttpResponse Perform(const std::string& url, const HttpGetOptions& options, const std::string* postBody,
                     HttpRequest* request) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot create a transfer";
        return r;
    }
    Transfer t;
    t.cap = options.maxBodyBytes;
    t.request = request;
    char errbuf[CURL_ERROR_SIZE] = {0};
    // 2.5 s becomes 2500 ms; zero or a negative value becomes 0, which curl takes as no time
    // limit.
    const long timeoutMs = options.timeoutSeconds > 0 ? static_cast<long>(options.timeoutSeconds * 1000.0) : 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
        // curl keeps this pointer and does not copy the bytes, so postBody must live until the
        // transfer ends; the worker's closure owns it.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    // Keeps curl from using signals for time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#endif
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress callbacks are off by default; OnProgress, and with it the abort on shutdown,
    // depends on this.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        r.succeeded = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(t.body);
    } else {
        r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        if (t.overCap) {
            r.error = "body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        } else {
            r.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(code));
        }
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    }
    curl_easy_cleanup(curl);
    return r;
}

std::string EncodeForm(const HttpForm& form) {
    std::string out;
    CURL* curl = curl_easy_init();
    for (const auto& [key, value] : form) {
        // The fields {"a b", "1"} and {"c", "x&y"} give "a%20b=1&c=x%26y".
        if (!out.empty()) out += '&';
        char* k = curl_easy_escape(curl, key.c_str(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(curl, value.c_str(), static_cast<int>(value.size()));
        if (k) out += k;
        out += '=';
        if (v) out += v;
        curl_free(k);
        curl_free(v);
    }
    if (curl) curl_easy_cleanup(curl);
    return out;
}

std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpGetOptions& options, HttpClient::Callback onDone,
                                   std::optional<std::string> postBody);

} // namespace

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpGetOptions& options, Callback onDone) {
    return Start(url, options, std::move(onDone), std::nullopt);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const HttpForm& form,
                                                  const HttpGetOptions& options, Callback onDone) {
    InitCurlOnce();
    return Start(url, options, std::move(onDone), EncodeForm(form));
}

namespace {
std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpGetOptions& options, HttpClient::Callback onDone,
                                   std::optional<std::string> postBody) {
    InitCurlOnce();
    auto job = std::make_shared<Job>();
    job->request = std::make_shared<HttpRequest>();
    job->callback = std::move(onDone);
    State& s = S();
    // Held until worker is assigned: the new thread needs the same mutex to set finished, so Poll
    // cannot find the job finished while its thread handle is still being stored.
    std::lock_guard lock(s.mutex);
    s.jobs.push_back(job);
    // The worker holds only the job; the job is handed over and joined in Poll.
    job->worker = std::thread([job, url, options, postBody = std::move(postBody)] {
        HttpResponse r;
        try {
            r = Perform(url, options, postBody ? &*postBody : nullptr, job->request.get());
        } catch (const std::exception& e) {
            r.error = e.what();
        }
        State& st = S();
        {
            std::lock_guard l(st.mutex);
            job->result = std::move(r);
            job->finished = true;
        }
        st.finishedCv.notify_all();
    });
    return job->request;
}
} // namespace

void HttpClient::Poll() {
    State& s = S();
    std::vector<std::shared_ptr<Job>> done;
    {
        std::lock_guard lock(s.mutex);
        for (size_t i = 0; i < s.jobs.size();) {
            if (s.jobs[i]->finished) {
                done.push_back(std::move(s.jobs[i]));
                s.jobs.erase(s.jobs.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // Runs without the lock, so a callback may call Get or PostForm, which take the same mutex;
    // such new requests wait for a later Poll.
    for (auto& j : done) {
        if (j->worker.joinable()) j->worker.join();
        j->request->response_ = std::move(j->result);
        j->request->done_ = true;
        if (!j->callback) continue;
        try {
            j->callback(j->request->response_);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("HttpClient: callback failed: ") + e.what());
        } catch (...) {
            Debug::LogError("HttpClient: callback failed");
        }
    }
}

std::size_t HttpClient::PendingCount() {
    std::lock_guard lock(S().mutex);
    return S().jobs.size();
}

bool HttpClient::WaitForWorkersForTesting(double maxSeconds) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    // wait_for releases the mutex while it sleeps, so workers can finish. Jobs stay in the list
    // for Poll, and an empty list returns true at once.
    return s.finishedCv.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] {
        for (const auto& j : s.jobs) {
            if (!j->finished) return false;
        }
        return true;
    });
}

} // namespace Engine
