// RemoteLoader.h -- lays remote texts over shared settings records, in place, when its object is created,
// so that every component holding the record sees the remote values. An empty text leaves the record as the
// project set it; a text that is not valid JSON for the record leaves it too and logs one line.
#pragma once

#include <functional>
#include <vector>

#include "data/RemoteSetting.h"
#include "platform/engine/Component.h"
#include "platform/engine/JsonRecord.h"

class RemoteLoader : public Component {
public:
    // Binds `record` to the remote text `setting`. The record must outlive this component (shared project
    // data does); the scene binds before the object is created.
    // A record with its own checks after the JSON (`OverwriteFromRemote`, as the booster record has) is laid
    // over through them.
    template <class Record>
    void Overwrite(Record& record, const RemoteText& setting) {
        loads_.push_back([&record, &setting] {
            if constexpr (requires { record.OverwriteFromRemote(setting.Get(), setting.name()); })
                record.OverwriteFromRemote(setting.Get(), setting.name());
            else
                JsonRecord::ParseOver(record, setting.Get(), setting.name());
        });
    }

    void Awake() override;

private:
    std::vector<std::function<void()>> loads_;
};
