#pragma once
// The handlers through which the simulation window reaches the rest of the
// application (the copilot, new documents, the Simulate a Block flow). The
// shell installs them at start-up; the window calls them from its buttons.
// Interface thread.
#include <functional>
#include <string>

class Document;

class Simulation_Controls {
public:
    // A request for a drafted behavioural model of one part.
    struct AiModelRequest {
        std::string partReference;
        std::string modelName;  // the model the part names now (may be empty)
        std::string reason;     // why a model is wanted (missing, failed validation)
    };

    using TextHandler = std::function<void(const std::string& text)>;
    using ModelRequestHandler = std::function<void(const std::string& text, const AiModelRequest& request)>;
    using DocumentHandler = std::function<void(Document& simulation)>;
    using Handler = std::function<void()>;

    static void setAskCopilotHandler(TextHandler handler);
    static void setModelRequestHandler(ModelRequestHandler handler);
    static void setRunStartedHandler(DocumentHandler handler);
    static void setNewSimulationHandler(Handler handler);
    static void setSimulateBlockHandler(Handler handler);
    static void setShowCopilotHandler(Handler handler);

    // What the window's controls call. Each does nothing while its handler
    // is empty, except requestModel, which falls back to the ask handler
    // with the text.
    static void askCopilot(const std::string& text);
    static void requestModel(const std::string& text, const AiModelRequest& request);
    static void runStarted(Document& simulation);
    static void newSimulation();
    static void simulateBlock();
    static void showCopilot();

    // The "Simulate a Block of This Sheet..." button is shown only with a
    // handler; the others tell whether the shell wired them.
    static bool hasAskCopilotHandler();
    static bool hasModelRequestHandler();
    static bool hasRunStartedHandler();
    static bool hasNewSimulationHandler();
    static bool hasSimulateBlockHandler();
    static bool hasShowCopilotHandler();
};
