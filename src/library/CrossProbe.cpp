#include "library/CrossProbe.hpp"

#include <mutex>

namespace {
std::mutex g_mutex;
int g_kind = 0;
std::weak_ptr<Document> g_document;
} // namespace

int crossProbeSource() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_kind;
}

void setCrossProbeSource(int kind, const std::shared_ptr<Document>& doc) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_kind = kind;
    g_document = doc;
}

std::shared_ptr<Document> crossProbeDocument() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_document.lock();
}

bool publishCrossProbeSelection(const std::shared_ptr<Document>& doc) {
    (void)doc;
    return false;
}
