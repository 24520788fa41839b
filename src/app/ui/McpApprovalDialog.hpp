#pragma once
// The question the shell puts to the person when an outside AI client has
// connected over MCP and waits for consent: a modal dialog naming the client
// and its version, with Allow and Deny. It stands in for the copilot panel's
// approval card until that panel draws one.

// The dialog's popup name (its title, and the id after "###").
inline constexpr const char* kMcpApprovalPopup = "Allow an AI client?###McpClientApproval";
// The width of each of its two buttons, Allow then Deny in the last row.
inline constexpr float kMcpApprovalButtonWidth = 110.0f;

// Draws the dialog while DvMcp::Approval waits for the person, closes it when
// the request has ended elsewhere (allowed by the environment switch, the
// client gone). Called once per frame from the frame pass, on the interface
// thread. The dialog opens over every window; when another dialog holds the
// screen it opens as soon as that one closes, so nothing typed there is lost.
// Allow calls Approval::allow() and Deny Approval::decline(), each only for
// the request the dialog shows.
void drawMcpApprovalDialog();
