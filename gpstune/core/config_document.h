// The configuration document's rules, without a window: opening and saving
// .cfg files into the process-wide configuration, the Uploaded and Converted
// flags, the two warnings before a document is dropped, Get Configuration as
// a new document filled by a download, and the COM port carried in the
// profile. The program hosts it: its framework document forwards to these
// calls, and it implements DocumentHost for what needs a window.
#pragma once

#include <string>

#include "gpstune/core/cfg_file.h"
#include "gpstune/core/sensor_config.h"

constexpr unsigned GET_CONFIGURATION_COMMAND = 32781;

extern const char* const CONVERTED_MESSAGE;      // "Old file format detected and converted to new format."
extern const char* const NOT_UPLOADED_QUESTION;  // "The current configuration has not been uploaded since last modified. ..."
extern const char* const CONVERTED_QUESTION;     // "The converted file has not been saved. Do you wish to continue?"

// What the document needs of its program.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // A plain message box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A Yes/No question with the question icon; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // The framework's own step before a modified document is dropped (asks
    // whether to save it); called only while the document is modified. true
    // lets the caller continue.
    virtual bool FrameworkSaveModified() = 0;
    // The framework's new document: SaveModified, then OnNewDocument when it
    // agreed.
    virtual void NewDocument() = 0;
    // The view's download: 1 when it ran, 0 when not connected (the view has
    // then shown its own message).
    virtual int GetConfiguration() = 0;
};

class ConfigDocument {
public:
    // Uploaded 0, LastCommand 0; ComPort of config from the profile's "Port".
    ConfigDocument(SensorConfig& config, DocumentHost& host);
    // Writes ComPort back to the profile as "Port".
    ~ConfigDocument();
    ConfigDocument(const ConfigDocument&) = delete;
    ConfigDocument& operator=(const ConfigDocument&) = delete;

    // Reads a .cfg file into the configuration; a converted file shows the
    // conversion message. Returns 1, or 0 with the load-error report in error
    // and the configuration unchanged. Leaves the document unmodified.
    int Open(const std::string& path, std::string* error);
    // Writes the configuration as version 403; Converted 0 and unmodified on
    // success. Returns 1, or 0 with the reason in error.
    int Save(const std::string& path, std::string* error);
    // Every new document; downloads only when Get Configuration asked for it.
    int OnNewDocument();
    // Before the document is dropped: the two warnings, then the framework's
    // own step. true lets the caller continue.
    bool SaveModified();
    // The Get Configuration command: a new document filled from the sensor.
    void OnGetConfiguration();
    // After a successful upload.
    void SetUploaded(int uploaded);
    // Every change of the configuration: modified, and no longer uploaded.
    void MarkModified();

    bool IsModified() const { return Modified; }
    int IsUploaded() const { return Uploaded; }
    int IsConverted() const { return Converted; }
    unsigned CurrentCommand() const { return LastCommand; }

private:
    SensorConfig& Config;
    DocumentHost& Host;
    bool Modified = false;
    int Uploaded = 0;
    unsigned LastCommand = 0;
    int Converted = 0;
};
