/*
 * Stores the effect of each window call in public members for tests to read back: texts go in
 * fields, list names in entries and the chosen index in selected. The calls log keeps the order of
 * field writes and of scan and redraw requests. It also records any selection made while
 * listVisible is true, so a test can require the list to be hidden around a selection.
 */
#pragma once
// A session window that records what the session store writes and calls.
#include "analyzer/tools/session_window.h"

#include <map>
#include <string>
#include <vector>

class RecordingSessionWindow final : public SessionWindow {
public:
    void setFieldText(SessionField field, const std::string& text) override {
        fields[field] = text;
        calls.push_back(std::string(sessionFieldName(field)));
    }
    void clearSessionList() override {
        entries.clear();
        selected = -1;
    }
    void addSessionEntry(const std::string& name) override { entries.push_back(name); }
    int sessionEntryCount() const override { return static_cast<int>(entries.size()); }
    // at() throws std::out_of_range for a negative or too large index rather than reading past the
    // list.
    std::string sessionEntry(int index) const override { return entries.at(static_cast<std::size_t>(index)); }
    void selectSessionEntry(int index) override {
        selected = index;
        if (listVisible)
            calls.push_back("select while shown");
    }
    void setSessionListVisible(bool visible) override { listVisible = visible; }
    void runScanOld() override { calls.push_back("runScanOld"); }
    void ShowSpectrum_3D() override { calls.push_back("ShowSpectrum_3D"); }

    std::map<SessionField, std::string> fields;
    std::vector<std::string> entries;
    int selected = -1;
    bool listVisible = true;
    std::vector<std::string> calls;
};
