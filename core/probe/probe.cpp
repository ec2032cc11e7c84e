// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/probe/probe.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include <curl/curl.h>

#include "core/platform/trust_bundle.h"
#include "core/probe/channel_check.h"

namespace vantelo {
namespace {

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

void InitialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsSet(const std::atomic<bool>* flag)
{
    return flag != nullptr && flag->load();
}

}  // namespace

Probe::Probe(ProbeOptions options) : m_options(options)
{
    m_options.concurrency = std::clamp(m_options.concurrency, 1, kMaxProbeConcurrency);
}

std::vector<ProbeResult> Probe::Run(const std::vector<ProbeTarget>& targets, const Progress& progress) const
{
    InitialiseCurlOnce();
    const TrustBundle trust(CurrentTrustStore());
    const auto runStart = std::chrono::steady_clock::now();
    const auto runOver = [&] {
        return IsSet(m_options.stop) ||
               (m_options.runLimit.count() > 0 && std::chrono::steady_clock::now() - runStart >= m_options.runLimit);
    };
    // An idle wait lasts until a socket has news or the time given has passed;
    // shorter when another thread may ask the run to stop or hold, or when the
    // run has a deadline of its own, so that it notices in good time.
    const int idleWaitMs = m_options.stop != nullptr || m_options.hold != nullptr || m_options.runLimit.count() > 0
                               ? 50
                               : 1000;
    std::vector<std::optional<ProbeResult>> results(targets.size());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    // Checks in flight; a finished one is dropped at once, so that no more
    // than the concurrency ever hold a handle, a socket or a buffer.
    std::vector<std::unique_ptr<ChannelCheck>> checks(targets.size());
    std::size_t next = 0;
    std::size_t running = 0;
    std::size_t done = 0;

    const auto finish = [&](std::size_t index) {
        results[index] = checks[index]->result();
        checks[index].reset();
        ++done;
        if (progress)
            progress(done, targets.size());
    };
    // A request that curl will not take is no answer from the server either.
    const auto add = [&](std::size_t index) {
        if (curl_multi_add_handle(multi.get(), checks[index]->easy()) == CURLM_OK)
            return true;
        results[index] = checks[index]->result();
        results[index]->verdict = Verdict::ConnectionFailed;
        results[index]->detail = "curl could not start the request";
        checks[index].reset();
        ++done;
        if (progress)
            progress(done, targets.size());
        return false;
    };

    while (done < targets.size() && !runOver()) {
        while (running < static_cast<std::size_t>(m_options.concurrency) && next < targets.size() &&
               !IsSet(m_options.hold)) {
            const std::size_t index = next++;
            checks[index] = std::make_unique<ChannelCheck>(targets[index], m_options.timeout, trust.file());
            if (!checks[index]->Begin())
                finish(index);
            else if (add(index))
                ++running;
        }
        int stillRunning = 0;
        curl_multi_perform(multi.get(), &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            const CURLcode outcome = message->data.result;
            ChannelCheck* check = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &check);
            curl_multi_remove_handle(multi.get(), easy);
            const auto index = static_cast<std::size_t>(
                std::find_if(checks.begin(), checks.end(), [&](const auto& c) { return c.get() == check; }) -
                checks.begin());
            if (check->Continue(outcome)) {
                if (add(index))
                    continue;
            } else {
                finish(index);
            }
            --running;
        }
        if (done < targets.size())
            curl_multi_poll(multi.get(), nullptr, 0, idleWaitMs, nullptr);
    }
    // Checks still in flight end here: their handles leave the multi handle
    // before either is cleaned up.
    for (auto& check : checks) {
        if (check)
            curl_multi_remove_handle(multi.get(), check->easy());
    }
    std::vector<ProbeResult> decided;
    for (auto& result : results) {
        if (result)
            decided.push_back(std::move(*result));
    }
    return decided;
}

}  // namespace vantelo
