/*
 * Ties the editor's configuration to its .cfg file and decides when the user must be warned before
 * it is dropped. Opening, saving, downloading and editing set the flags that SaveModified later
 * reads. Config and Host are held by reference and must outlive the document, whose destructor
 * still reads ComPort.
 */
#include "gpstune/core/config_document.h"

#include "gpstune/core/gpstune_profile.h"

const char* const CONVERTED_MESSAGE = "Old file format detected and converted to new format.";
const char* const NOT_UPLOADED_QUESTION =
    "The current configuration has not been uploaded since last modified. Do you want to continue?";
const char* const CONVERTED_QUESTION = "The converted file has not been saved. Do you wish to continue?";

ConfigDocument::ConfigDocument(SensorConfig& config, DocumentHost& host) : Config(config), Host(host) {
    Config.ComPort = static_cast<int16_t>(ReadProfilePort());
}

ConfigDocument::~ConfigDocument() { WriteProfilePort(Config.ComPort); }

int ConfigDocument::Open(const std::string& path, std::string* error) {
    char reason[CFG_ERROR_SIZE];
    int converted = 0;
    if (!CfgReadFile(path, Config, &converted, reason)) {
        if (error) *error = "Unable to read the configuration file \"" + path + "\": " + reason + ".";
        return 0;
    }
    Converted = converted;
    if (Converted) {
        Host.ShowMessage(CONVERTED_MESSAGE);
        // Called for its effect on Uploaded, which goes to 0; the Modified it sets is cleared just
        // below.
        MarkModified();
    }
    Modified = false;  // an open ends unmodified; SaveModified then looks at Converted
    return 1;
}

int ConfigDocument::Save(const std::string& path, std::string* error) {
    char reason[CFG_ERROR_SIZE];
    if (!CfgWriteFile(path, Config, reason)) {
        if (error) *error = "Unable to save the configuration file \"" + path + "\": " + reason + ".";
        return 0;
    }
    Converted = 0;
    Modified = false;
    return 1;
}

int ConfigDocument::OnNewDocument() {
    Modified = false;
    Converted = 0;
    if (LastCommand == GET_CONFIGURATION_COMMAND && Host.GetConfiguration() == 1) {
        MarkModified();
    }
    return 1;
}

bool ConfigDocument::SaveModified() {
    if (Modified && Uploaded == 0) {
        if (!Host.AskYesNo(NOT_UPLOADED_QUESTION)) return false;
    } else if (Converted == 1) {
        if (!Host.AskYesNo(CONVERTED_QUESTION)) return false;
        // Marking the document modified makes the last line run the framework's step as well.
        // Converted goes to 0 so that this question is not repeated for the same file.
        MarkModified();
        Converted = 0;
    }
    return !Modified || Host.FrameworkSaveModified();
}

void ConfigDocument::OnGetConfiguration() {
    // LastCommand carries the request through the host's NewDocument to OnNewDocument. Clearing it
    // afterwards keeps a later plain new document from starting a download.
    LastCommand = GET_CONFIGURATION_COMMAND;
    Host.NewDocument();
    LastCommand = 0;
}

void ConfigDocument::SetUploaded(int uploaded) { Uploaded = uploaded; }

void ConfigDocument::MarkModified() {
    Modified = true;
    Uploaded = 0;
}
