/*
 * Turns engine callbacks into "label:hook" strings, so that tests can assert the exact order and
 * number of calls. Several probes may share one journal: their labels tell the entries apart, and
 * only() picks out matching entries in the order they were recorded.
 */
#pragma once
// A component that writes every life-cycle hook it receives into a shared journal.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Probe : public engine::Component {
public:
    Probe(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onBecameInvisible() override { note("onBecameInvisible"); }
    void onPointerDown(engine::PointerEvent&) override { note("pointerDown"); }
    void onPointerUp(engine::PointerEvent&) override { note("pointerUp"); }
    void onPointerClick(engine::PointerEvent&) override { note("pointerClick"); }
    void note(const std::string& what) { journal_.push_back(label_ + ":" + what); }

private:
    // Held by reference, so the journal must outlive the probe, including the onDestroy call
    // during teardown.
    Journal& journal_;
    std::string label_;
};

// Entries of the journal that start with prefix.
inline Journal only(const Journal& j, const std::string& prefix) {
    Journal out;
    // rfind with start 0 can match only at the front: "forest" keeps "forest:awake" but drops
    // "first:awake".
    for (const auto& e : j)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

}  // namespace enginetest
