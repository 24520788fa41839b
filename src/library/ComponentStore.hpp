#pragma once
// The client of the published part repository, as far as the library loads
// need it: a loaded footprint hands over each of its 3-D model entries so that
// public KiCad models missing on this machine can be made available in the
// per-user model folder. For now the requests are only recorded, in the order
// they came and each distinct (model path, target folder) once; nothing is
// copied or downloaded.
#include "library/KicadFootprintData.hpp"

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ComponentStore {
public:
    struct ModelRequest {
        KicadData::ModelData model;
        std::string targetFolder;  // empty: the "3dmodels" folder of the user's data folder
    };

    // Built on first use.
    static ComponentStore& instance();

    // Records the request and returns at once. Any thread.
    void queueKicad3dModel(const KicadData::ModelData& model, const std::string& targetFolder);

    // The recorded requests, oldest first.
    std::vector<ModelRequest> queuedModels() const;
    void clearQueuedModels();

private:
    mutable std::mutex mutex_;
    std::vector<ModelRequest> queued_;
    std::set<std::pair<std::string, std::string>> seen_;
};
