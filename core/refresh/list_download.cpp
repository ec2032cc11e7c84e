// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/refresh/list_download.h"

#include <memory>

#include <curl/curl.h>
#include <unistd.h>

#include <QFile>
#include <QUrl>

#include "core/app/http_user_agent.h"
#include "core/platform/bounded_file.h"

namespace vantelo {
namespace {

// Passed as CURLOPT_MAXREDIRS; one more redirect makes the transfer fail.
constexpr long kMaxListRedirects = 5;

// Shared by OnBody and OnProgress through curl's data pointers. It lives on Download's stack and
// must outlast curl_easy_perform.
struct Transfer {
    std::FILE* into = nullptr;
    std::int64_t maxBytes = 0;
    std::int64_t written = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stop = nullptr;
};

// Curl always passes 1 as the item size to a write callback, so the third argument is the byte
// count. Counting happens before writing, so the bound covers inflated bytes. Returning less than
// size, from the bound or from a short fwrite, makes curl abort the transfer.
std::size_t OnBody(char* data, std::size_t, std::size_t size, void* context)
{
    Transfer& transfer = *static_cast<Transfer*>(context);
    transfer.written += static_cast<std::int64_t>(size);
    if (transfer.written > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer
    }
    return std::fwrite(data, 1, size, transfer.into);
}

// A nonzero return makes curl abort the transfer. Curl calls this periodically even while no data
// arrives, so a stop is seen during a stall. It only runs because NOPROGRESS is cleared below.
int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const Transfer& transfer = *static_cast<Transfer*>(context);
    return transfer.stop != nullptr && transfer.stop->load() ? 1 : 0;
}

bool Download(const std::string& address, std::FILE* into, const QString& caFile, const std::atomic<bool>* stop,
              const ListDownloadLimits& limits, std::string& error)
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy) {
        error = "curl could not make a request";
        return false;
    }
    const QByteArray bundle = QFile::encodeName(caFile);
    Transfer transfer{into, limits.maxBytes, 0, false, stop};
    // Curl writes its own message here on failure; it stays empty otherwise.
    char reason[CURL_ERROR_SIZE] = {};
    CURL* request = easy.get();
    curl_easy_setopt(request, CURLOPT_URL, address.c_str());
    // Keeps curl from using signals for timeouts, which matters in a threaded program.
    curl_easy_setopt(request, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(request, CURLOPT_ERRORBUFFER, reason);
    // The limit covers the whole transfer, not a single read.
    curl_easy_setopt(request, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.deadline.count()));
    curl_easy_setopt(request, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(request, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(request, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(request, CURLOPT_MAXREDIRS, kMaxListRedirects);
    // An HTTP status of 400 or above fails the transfer instead of saving the error page as the
    // list.
    curl_easy_setopt(request, CURLOPT_FAILONERROR, 1L);
    // An empty string makes curl offer every encoding it supports and inflate the answer before
    // OnBody sees it.
    curl_easy_setopt(request, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(request, CURLOPT_CAINFO, bundle.constData());
    // Clearing CAPATH means only the bundle in CAINFO is trusted.
    curl_easy_setopt(request, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(request, CURLOPT_USERAGENT, kHttpUserAgent);
    curl_easy_setopt(request, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(request, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(request, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(request, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(request, CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = curl_easy_perform(request);
    // This is checked before result because an abort from OnBody shows up as a write error.
    // Example: maxBytes of 64 MiB gives "larger than 64 MiB".
    if (transfer.tooLarge) {
        error = "larger than " + std::to_string(limits.maxBytes / (1024 * 1024)) + " MiB";
        return false;
    }
    if (result != CURLE_OK) {
        error = reason[0] != '\0' ? reason : curl_easy_strerror(result);
        return false;
    }
    // Flushing makes the bytes reach the file before the caller rewinds and reads it.
    return std::fflush(into) == 0;
}

bool CopyFile(const std::string& source, std::FILE* into, const ListDownloadLimits& limits, std::string& error)
{
    // A file: URL is turned into a local path; any other text is used as a path as it stands.
    const QString path = source.starts_with("file:") ? QUrl(QString::fromStdString(source)).toLocalFile()
                                                     : QString::fromStdString(source);
    const UniqueFd file = OpenForReading(path);
    if (!file.valid()) {
        error = "cannot open " + path.toStdString();
        return false;
    }
    // Refuses pipes, devices and files already past the bound before any byte is copied.
    switch (CheckBoundedFile(file.get(), limits.maxBytes)) {
    case FileRefusal::None: break;
    case FileRefusal::NotARegularFile: error = path.toStdString() + " is not a regular file"; return false;
    case FileRefusal::TooLarge:
        error = "larger than " + std::to_string(limits.maxBytes / (1024 * 1024)) + " MiB";
        return false;
    case FileRefusal::ReadError: error = "cannot read " + path.toStdString(); return false;
    }
    char buffer[64 * 1024];
    std::int64_t copied = 0;
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            error = "cannot read " + path.toStdString();
            return false;
        }
        if (got == 0)
            break;
        copied += got;
        // A file growing while it is read stops at the bound all the same.
        if (copied > limits.maxBytes) {
            error = "larger than " + std::to_string(limits.maxBytes / (1024 * 1024)) + " MiB";
            return false;
        }
        if (std::fwrite(buffer, 1, static_cast<std::size_t>(got), into) != static_cast<std::size_t>(got)) {
            error = "cannot keep the list while it is read";
            return false;
        }
    }
    return std::fflush(into) == 0;
}

}  // namespace

// Anything whose scheme is not http or https counts as a file. That includes plain paths and other
// schemes, which then fail to open as paths.
bool IsListFile(const std::string& source)
{
    const QUrl url(QString::fromStdString(source));
    return url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https");
}

bool DownloadList(const std::string& source, std::FILE* into, const QString& caFile,
                  const std::atomic<bool>* stop, const ListDownloadLimits& limits, std::string& error)
{
    // An empty source names nothing, so both kinds of reading are skipped.
    if (source.empty()) {
        error = "no source";
        return false;
    }
    return IsListFile(source) ? CopyFile(source, into, limits, error)
                              : Download(source, into, caFile, stop, limits, error);
}

}  // namespace vantelo
