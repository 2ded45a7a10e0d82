<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="Welcome to Vantor">
        <source>Welcome to Vantor</source>
        <translation>Welcome to Vantor</translation>
    </message>
    <message id="Starting engine…">
        <source>Starting engine…</source>
        <translation>Starting engine…</translation>
    </message>
    <message id="App.Placeholder.EngineRunning">
        <source>Engine running on port %1</source>
        <translation>Engine running on port %1</translation>
    </message>
    <message id="App.Placeholder.EngineUnreachable">
        <source>Engine not reachable on port %1</source>
        <translation>Engine not reachable on port %1</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Header">
        <source>Default working folder</source>
        <translation>Default working folder</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Footer">
        <source>New tasks start in this folder unless an agent sets its own.</source>
        <translation>New tasks start in this folder unless an agent sets its own.</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Empty">
        <source>No folder set</source>
        <translation>No folder set</translation>
    </message>
    <message id="Copy error">
        <source>Copy error</source>
        <translation>Copy error</translation>
    </message>
    <message id="Errors.Action.Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="Errors.Action.SignInAgain">
        <source>Sign in again</source>
        <translation>Sign in again</translation>
    </message>
    <message id="Errors.Action.ViewPlans">
        <source>View plans</source>
        <translation>View plans</translation>
    </message>
    <message id="Errors.Action.BuyCredits">
        <source>Buy credits</source>
        <translation>Buy credits</translation>
    </message>
    <message id="Errors.Action.OpenSystemSettings">
        <source>Open system settings</source>
        <translation>Open system settings</translation>
    </message>
    <message id="Errors.Action.RestartApp">
        <source>Restart app</source>
        <translation>Restart app</translation>
    </message>
    <message id="Errors.Action.SelectFolder">
        <source>Choose folder</source>
        <translation>Choose folder</translation>
    </message>
    <message id="Errors.Action.ShowDetails">
        <source>Show details</source>
        <translation>Show details</translation>
    </message>
    <message id="Copy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="Copied">
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message id="Stopped">
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message id="Interrupted">
        <source>Interrupted</source>
        <translation>Interrupted</translation>
    </message>
    <message id="Allowed once">
        <source>Allowed once</source>
        <translation>Allowed once</translation>
    </message>
    <message id="Always allowed">
        <source>Always allowed</source>
        <translation>Always allowed</translation>
    </message>
    <message id="Denied">
        <source>Denied</source>
        <translation>Denied</translation>
    </message>
    <message id="chat.tool.input">
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message id="chat.tool.output">
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message id="1 step">
        <source>1 step</source>
        <translation>1 step</translation>
    </message>
    <message id="%d steps">
        <source>%d steps</source>
        <translation>%d steps</translation>
    </message>
    <message id="1 Source">
        <source>1 Source</source>
        <translation>1 Source</translation>
    </message>
    <message id="%lld Sources">
        <source>%lld Sources</source>
        <translation>%lld Sources</translation>
    </message>
    <message id="Shell.Menu.File">
        <source>File</source>
        <translation>File</translation>
    </message>
    <message id="Shell.Menu.Window">
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message id="Shell.Menu.Quit">
        <source>Quit Vantor Dadeziz</source>
        <translation>Quit Vantor Dadeziz</translation>
    </message>
    <message id="New Task">
        <source>New Task</source>
        <translation>New Task</translation>
    </message>
    <message id="Command Palette">
        <source>Command Palette</source>
        <translation>Command Palette</translation>
    </message>
    <message id="Settings…">
        <source>Settings…</source>
        <translation>Settings…</translation>
    </message>
    <message id="Check for Updates…">
        <source>Check for Updates…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message id="Tasks">
        <source>Tasks</source>
        <translation>Tasks</translation>
    </message>
    <message id="MenuBar.EngineConnected">
        <source>Engine connected</source>
        <translation>Engine connected</translation>
    </message>
    <message id="MenuBar.EngineNotConnected">
        <source>Engine not connected</source>
        <translation>Engine not connected</translation>
    </message>
    <message id="MenuBar.Version">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="island.row.failed">
        <source>This task didn&apos;t finish.</source>
        <translation>This task didn&apos;t finish.</translation>
    </message>
    <message id="Email login is not available on this system.">
        <source>Email login is not available on this system.</source>
        <translation>Email login is not available on this system.</translation>
    </message>
    <message id="Failed to terminate residual Vantor Engine process (PID %1) after SIGTERM + SIGKILL. Please restart this computer.">
        <source>Failed to terminate residual Vantor Engine process (PID %1) after SIGTERM + SIGKILL. Please restart this computer.</source>
        <translation>Failed to terminate residual Vantor Engine process (PID %1) after SIGTERM + SIGKILL. Please restart this computer.</translation>
    </message>
    <message id="Memory engine installer is unavailable.">
        <source>Memory engine installer is unavailable.</source>
        <translation>Memory engine installer is unavailable.</translation>
    </message>
    <message id="agentError.network_interrupted">
        <source>The connection to the engine was interrupted before the reply finished.</source>
        <translation>The connection to the engine was interrupted before the reply finished.</translation>
    </message>
    <message id="Vantor task">
        <source>Vantor task</source>
        <translation>Vantor task</translation>
    </message>
    <message id="Default">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="Sidebar.Time.Today">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message id="Sidebar.Time.Yesterday">
        <source>Yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message id="Sidebar.Time.Previous7Days">
        <source>Previous 7 Days</source>
        <translation>Previous 7 Days</translation>
    </message>
    <message id="Sidebar.Time.Previous30Days">
        <source>Previous 30 Days</source>
        <translation>Previous 30 Days</translation>
    </message>
    <message id="Sidebar.Time.Older">
        <source>Older</source>
        <translation>Older</translation>
    </message>
    <message id="Sidebar.ProjectEntity.NoProject">
        <source>No project</source>
        <translation>No project</translation>
    </message>
    <message id="Sidebar.DefaultAgentTag">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="Could not load sessions">
        <source>Could not load sessions</source>
        <translation>Could not load sessions</translation>
    </message>
    <message id="Sidebar.Project.Unlinked">
        <source>No folder</source>
        <translation>No folder</translation>
    </message>
    <message id="Conversation.Error.TooManyReplies">
        <source>Too many annotations — the limit is 100 per message.</source>
        <translation>Too many annotations — the limit is 100 per message.</translation>
    </message>
    <message id="Conversation.Error.QuoteTooLong">
        <source>A selected passage is too long (max 8,000 characters).</source>
        <translation>A selected passage is too long (max 8,000 characters).</translation>
    </message>
    <message id="Conversation.Error.CommentTooLong">
        <source>A reply is too long (max 2,000 characters).</source>
        <translation>A reply is too long (max 2,000 characters).</translation>
    </message>
    <message id="Conversation.Error.MalformedReplies">
        <source>The annotations could not be read. Re-select the text and try again.</source>
        <translation>The annotations could not be read. Re-select the text and try again.</translation>
    </message>
    <message id="Conversation.Error.AgentNotFound">
        <source>That agent no longer exists.</source>
        <translation>That agent no longer exists.</translation>
    </message>
    <message id="notification.question.body">
        <source>An agent has a question for you.</source>
        <translation>An agent has a question for you.</translation>
    </message>
    <message id="Maximum %lld images per message">
        <source>Maximum %1 images per message</source>
        <translation>Maximum %1 images per message</translation>
    </message>
    <message id="Maximum %lld attachments per message">
        <source>Maximum %1 attachments per message</source>
        <translation>Maximum %1 attachments per message</translation>
    </message>
    <message id="Image too large: %@. Max %lld MB for inline paste.">
        <source>Image too large: %1. Max %2 MB for inline paste.</source>
        <translation>Image too large: %1. Max %2 MB for inline paste.</translation>
    </message>
    <message id="%@ too large: %@. Max %lld MB for .%@ files.">
        <source>%1 too large: %2. Max %3 MB for .%4 files.</source>
        <translation>%1 too large: %2. Max %3 MB for .%4 files.</translation>
    </message>
    <message id="Total attachments too large (max %lld MB)">
        <source>Total attachments too large (max %1 MB)</source>
        <translation>Total attachments too large (max %1 MB)</translation>
    </message>
    <message id="Cannot read file">
        <source>Cannot read file</source>
        <translation>Cannot read file</translation>
    </message>
    <message id="Dropped %lld attachment(s) — message cap reached">
        <source>Dropped %1 attachment(s) — message cap reached</source>
        <translation>Dropped %1 attachment(s) — message cap reached</translation>
    </message>
    <message id="Image">
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message id="Document">
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message id="File">
        <source>File</source>
        <translation>File</translation>
    </message>
    <message id="Folder">
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message id="What can I help you with today?">
        <source>What can I help you with today?</source>
        <translation>What can I help you with today?</translation>
    </message>
    <message id="Describe this image">
        <source>Describe this image</source>
        <translation>Describe this image</translation>
    </message>
    <message id="Analyze this file">
        <source>Analyze this file</source>
        <translation>Analyze this file</translation>
    </message>
    <message id="Attach file">
        <source>Attach file</source>
        <translation>Attach file</translation>
    </message>
    <message id="Composer.FileChooser.FileUnavailable">
        <source>The file chooser could not open</source>
        <translation>The file chooser could not open</translation>
    </message>
    <message id="Composer.FileChooser.FolderUnavailable">
        <source>The folder chooser could not open</source>
        <translation>The folder chooser could not open</translation>
    </message>
    <message id="Composer.FileChooser.UnavailableDetail">
        <source>Drag files or a folder onto the composer instead.</source>
        <translation>Drag files or a folder onto the composer instead.</translation>
    </message>
    <message id="Stop agent">
        <source>Stop agent</source>
        <translation>Stop agent</translation>
    </message>
    <message id="Stopping…">
        <source>Stopping…</source>
        <translation>Stopping…</translation>
    </message>
    <message id="Needs a PulseAudio or PipeWire sound server.">
        <source>Needs a PulseAudio or PipeWire sound server.</source>
        <translation>Needs a PulseAudio or PipeWire sound server.</translation>
    </message>
    <message id="Needs a 64-bit x86 or ARM processor.">
        <source>Needs a 64-bit x86 or ARM processor.</source>
        <translation>Needs a 64-bit x86 or ARM processor.</translation>
    </message>
    <message id="Engine not found">
        <source>Engine not found</source>
        <translation>Engine not found</translation>
    </message>
    <message id="Update Vantor Dadeziz to reinstall the engine">
        <source>Update Vantor Dadeziz to reinstall the engine</source>
        <translation>Update Vantor Dadeziz to reinstall the engine</translation>
    </message>
    <message id="Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="App.EngineStatus.SearchedPlaces">
        <source>Looked for the engine in:</source>
        <translation>Looked for the engine in:</translation>
    </message>
    <message id="App.EngineStatus.PortOtherUser">
        <source>Port %1 is in use by another user's program</source>
        <translation>Port %1 is in use by another user's program</translation>
    </message>
    <message id="App.EngineStatus.PortOtherProgram">
        <source>Port %1 is in use by another program</source>
        <translation>Port %1 is in use by another program</translation>
    </message>
    <message id="App.EngineStatus.PortProgram">
        <source>Port %1 is in use by %2</source>
        <translation>Port %1 is in use by %2</translation>
    </message>
    <message id="App.EngineStatus.PortHeldDetail">
        <source>The engine cannot start while another program holds its port. Quit that program or set VANTOR_ENGINE_PORT to another port; Vantor Dadeziz checks again every few seconds.</source>
        <translation>The engine cannot start while another program holds its port. Quit that program or set VANTOR_ENGINE_PORT to another port; Vantor Dadeziz checks again every few seconds.</translation>
    </message>
    <message id="App.EngineStatus.ExitedAtStart">
        <source>The engine stopped right after it started</source>
        <translation>The engine stopped right after it started</translation>
    </message>
    <message id="App.EngineStatus.ExitStatus">
        <source>It exited with status %1.</source>
        <translation>It exited with status %1.</translation>
    </message>
    <message id="App.EngineStatus.Crashed">
        <source>It was ended by a signal.</source>
        <translation>It was ended by a signal.</translation>
    </message>
    <message id="App.EngineStatus.NotResponding">
        <source>The engine started but did not answer.</source>
        <translation>The engine started but did not answer.</translation>
    </message>
    <message id="App.EngineStatus.RestartLimit">
        <source>Retry starts it again.</source>
        <translation>Retry starts it again.</translation>
    </message>
    <message id="App.EngineStatus.Details">
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message id="App.EngineStatus.Restarting">
        <source>Trying again (%1 of %2)…</source>
        <translation>Trying again (%1 of %2)…</translation>
    </message>
    <message id="App.EngineStatus.WillRestart">
        <source>Trying again shortly (%1 of %2 tries made).</source>
        <translation>Trying again shortly (%1 of %2 tries made).</translation>
    </message>
    <message id="MenuBar.OpenApp">
        <source>Open Vantor Dadeziz</source>
        <translation>Open Vantor Dadeziz</translation>
    </message>
    <message id="MenuBar.Quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="Engine.Lookup.SearchPath">
        <source>orlo on the PATH</source>
        <translation>orlo on the PATH</translation>
    </message>
    <message id="Cloud agent">
        <source>Cloud agent</source>
        <translation>Cloud agent</translation>
    </message>
    <message id="Running command">
        <source>Running command</source>
        <translation>Running command</translation>
    </message>
    <message id="Running skill">
        <source>Running skill</source>
        <translation>Running skill</translation>
    </message>
    <message id="Thinking">
        <source>Thinking</source>
        <translation>Thinking</translation>
    </message>
    <message id="Waiting">
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message id="Reading file">
        <source>Reading file</source>
        <translation>Reading file</translation>
    </message>
    <message id="Writing file">
        <source>Writing file</source>
        <translation>Writing file</translation>
    </message>
    <message id="Editing file">
        <source>Editing file</source>
        <translation>Editing file</translation>
    </message>
    <message id="Finding files">
        <source>Finding files</source>
        <translation>Finding files</translation>
    </message>
    <message id="Searching code">
        <source>Searching code</source>
        <translation>Searching code</translation>
    </message>
    <message id="Listing directory">
        <source>Listing directory</source>
        <translation>Listing directory</translation>
    </message>
    <message id="Browsing">
        <source>Browsing</source>
        <translation>Browsing</translation>
    </message>
    <message id="Fetching URL">
        <source>Fetching URL</source>
        <translation>Fetching URL</translation>
    </message>
    <message id="Searching web">
        <source>Searching web</source>
        <translation>Searching web</translation>
    </message>
    <message id="Fetching page">
        <source>Fetching page</source>
        <translation>Fetching page</translation>
    </message>
    <message id="Crawling site">
        <source>Crawling site</source>
        <translation>Crawling site</translation>
    </message>
    <message id="Taking screenshot">
        <source>Taking screenshot</source>
        <translation>Taking screenshot</translation>
    </message>
    <message id="Controlling computer">
        <source>Controlling computer</source>
        <translation>Controlling computer</translation>
    </message>
    <message id="Running script">
        <source>Running script</source>
        <translation>Running script</translation>
    </message>
    <message id="Reading UI">
        <source>Reading UI</source>
        <translation>Reading UI</translation>
    </message>
    <message id="Accessing clipboard">
        <source>Accessing clipboard</source>
        <translation>Accessing clipboard</translation>
    </message>
    <message id="Sending notification">
        <source>Sending notification</source>
        <translation>Sending notification</translation>
    </message>
    <message id="Managing process">
        <source>Managing process</source>
        <translation>Managing process</translation>
    </message>
    <message id="Terminal action">
        <source>Terminal action</source>
        <translation>Terminal action</translation>
    </message>
    <message id="Reading system info">
        <source>Reading system info</source>
        <translation>Reading system info</translation>
    </message>
    <message id="Processing image">
        <source>Processing image</source>
        <translation>Processing image</translation>
    </message>
    <message id="Updating memory">
        <source>Updating memory</source>
        <translation>Updating memory</translation>
    </message>
    <message id="Searching sessions">
        <source>Searching sessions</source>
        <translation>Searching sessions</translation>
    </message>
    <message id="Loading tools…">
        <source>Loading tools…</source>
        <translation>Loading tools…</translation>
    </message>
    <message id="Creating schedule">
        <source>Creating schedule</source>
        <translation>Creating schedule</translation>
    </message>
    <message id="Listing schedules">
        <source>Listing schedules</source>
        <translation>Listing schedules</translation>
    </message>
    <message id="Updating schedule">
        <source>Updating schedule</source>
        <translation>Updating schedule</translation>
    </message>
    <message id="Removing schedule">
        <source>Removing schedule</source>
        <translation>Removing schedule</translation>
    </message>
    <message id="Generating image">
        <source>Generating image</source>
        <translation>Generating image</translation>
    </message>
    <message id="Editing image">
        <source>Editing image</source>
        <translation>Editing image</translation>
    </message>
    <message id="Publishing file">
        <source>Publishing file</source>
        <translation>Publishing file</translation>
    </message>
    <message id="Waiting for your choice">
        <source>Waiting for your choice</source>
        <translation>Waiting for your choice</translation>
    </message>
    <message id="Question answered">
        <source>Question answered</source>
        <translation>Question answered</translation>
    </message>
    <message id="Question unavailable">
        <source>Question unavailable</source>
        <translation>Question unavailable</translation>
    </message>
    <message id="This tool always requires fresh approval (paid or permanent public output) and cannot be saved as Always Allow.">
        <source>This tool always requires fresh approval (paid or permanent public output) and cannot be saved as Always Allow.</source>
        <translation>This tool always requires fresh approval (paid or permanent public output) and cannot be saved as Always Allow.</translation>
    </message>
    <message id="This view can&apos;t be shown">
        <source>This view can&apos;t be shown</source>
        <translation>This view can&apos;t be shown</translation>
    </message>
    <message id="The application&apos;s web component could not be loaded. Reinstalling the application may fix it.">
        <source>The application&apos;s web component could not be loaded. Reinstalling the application may fix it.</source>
        <translation>The application&apos;s web component could not be loaded. Reinstalling the application may fix it.</translation>
    </message>
    <message id="Response sent">
        <source>Response sent</source>
        <translation>Response sent</translation>
    </message>
    <message id="View command">
        <source>View command</source>
        <translation>View command</translation>
    </message>
    <message id="View details">
        <source>View details</source>
        <translation>View details</translation>
    </message>
    <message id="Confirm choice">
        <source>Confirm choice</source>
        <translation>Confirm choice</translation>
    </message>
    <message id="Other…">
        <source>Other…</source>
        <translation>Other…</translation>
    </message>
    <message id="Type your answer">
        <source>Type your answer</source>
        <translation>Type your answer</translation>
    </message>
    <message id="Recommended">
        <source>Recommended</source>
        <translation>Recommended</translation>
    </message>
    <message id="Selected">
        <source>Selected</source>
        <translation>Selected</translation>
    </message>
    <message id="Preview">
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message id="Resources.Category.Image">
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message id="Resources.Category.Document">
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message id="Resources.Category.Slides">
        <source>Slides</source>
        <translation>Slides</translation>
    </message>
    <message id="Resources.Category.Spreadsheet">
        <source>Spreadsheet</source>
        <translation>Spreadsheet</translation>
    </message>
    <message id="Resources.Category.Web">
        <source>Web page</source>
        <translation>Web page</translation>
    </message>
    <message id="Resources.Category.Link">
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message id="Resources.Category.File">
        <source>File</source>
        <translation>File</translation>
    </message>
    <message id="Conversation.Reply.Count" numerus="yes">
        <source>%n annotations</source>
        <translation>
            <numerusform>%n annotation</numerusform>
            <numerusform>%n annotations</numerusform>
        </translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Validation.TermTooLong">
        <source>A term can be at most 100 characters long.</source>
        <translation>A term can be at most 100 characters long.</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Validation.TooManyWords">
        <source>A term can have at most 6 words.</source>
        <translation>A term can have at most 6 words.</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Validation.TooManyTerms">
        <source>You can add at most %1 terms.</source>
        <translation>You can add at most %1 terms.</translation>
    </message>
    <message id="Resources.Action.CopyURL">
        <source>Copy URL</source>
        <translation>Copy URL</translation>
    </message>
    <message id="Resources.Action.OpenOriginal">
        <source>Open original</source>
        <translation>Open original</translation>
    </message>
    <message id="Resources.Action.JumpToMessage">
        <source>Jump to message</source>
        <translation>Jump to message</translation>
    </message>
    <message id="Lightbox.Hint">
        <source>Esc to close</source>
        <translation>Esc to close</translation>
    </message>
    <message id="Lightbox.ImageFailedToLoad">
        <source>The image could not be loaded</source>
        <translation>The image could not be loaded</translation>
    </message>
    <message id="Lightbox.A11y.Previous">
        <source>Previous image</source>
        <translation>Previous image</translation>
    </message>
    <message id="Lightbox.A11y.Next">
        <source>Next image</source>
        <translation>Next image</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="Conversation.Reply">
        <source>Reply</source>
        <translation>Reply</translation>
    </message>
    <message id="Conversation.SideChat.Toolbar">
        <source>Side chat</source>
        <translation>Side chat</translation>
    </message>
    <message id="Conversation.Reply.Placeholder">
        <source>Add reply…</source>
        <translation>Add reply…</translation>
    </message>
    <message id="Conversation.Reply.HintStage">
        <source>Stage to composer</source>
        <translation>Stage to composer</translation>
    </message>
    <message id="Conversation.Reply.HintSendNow">
        <source>Send now</source>
        <translation>Send now</translation>
    </message>
    <message id="Conversation.Reply.HintCancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Conversation.SideChat.QuoteToComposer">
        <source>Quote in main chat</source>
        <translation>Quote in main chat</translation>
    </message>
    <message id="Conversation.Branch">
        <source>Continue in new chat</source>
        <translation>Continue in new chat</translation>
    </message>
    <message id="Conversation.Branch.Other">
        <source>Continue with another agent</source>
        <translation>Continue with another agent</translation>
    </message>
    <message id="Couldn't save artifact">
        <source>Couldn't save artifact</source>
        <translation>Couldn't save artifact</translation>
    </message>
    <message id="HTML files (*.html *.htm)">
        <source>HTML files (*.html *.htm)</source>
        <translation>HTML files (*.html *.htm)</translation>
    </message>
    <message id="meeting.handoff.error.incomplete">
        <source>The meeting notes were not completed.</source>
        <translation>The meeting notes were not completed.</translation>
    </message>
    <message id="meeting.handoff.error.invalid_delivery_id">
        <source>The meeting notes delivery has an invalid identifier.</source>
        <translation>The meeting notes delivery has an invalid identifier.</translation>
    </message>
    <message id="meeting.handoff.error.engine_update_required">
        <source>Update the local engine to write meeting notes.</source>
        <translation>Update the local engine to write meeting notes.</translation>
    </message>
    <message id="meeting.session.transcript_submitted">
        <source>Meeting transcript submitted. The agent is writing your notes.</source>
        <translation>Meeting transcript submitted. The agent is writing your notes.</translation>
    </message>
    <message id="Could not load session history.">
        <source>Could not load session history.</source>
        <translation>Could not load session history.</translation>
    </message>
    <message id="Calendar.Consent.Title">
        <source>Calendar access</source>
        <translation>Calendar access</translation>
    </message>
    <message id="Calendar.Consent.Message">
        <source>An agent asks to read and change the calendars on this computer. Allow Vantor Dadeziz to give agents access to your calendars?</source>
        <translation>An agent asks to read and change the calendars on this computer. Allow Vantor Dadeziz to give agents access to your calendars?</translation>
    </message>
    <message id="Calendar.Consent.Allow">
        <source>Allow</source>
        <translation>Allow</translation>
    </message>
    <message id="Calendar.Consent.Deny">
        <source>Don&apos;t Allow</source>
        <translation>Don&apos;t Allow</translation>
    </message>
    <message id="Agent.DisplayName.Error.Required">
        <source>Enter a name for the agent.</source>
        <translation>Enter a name for the agent.</translation>
    </message>
    <message id="Agent.DisplayName.Error.TooLong">
        <source>That name is too long. Use a shorter one.</source>
        <translation>That name is too long. Use a shorter one.</translation>
    </message>
    <message id="Agent.DisplayName.Error.InvalidChars">
        <source>That name contains characters that can&apos;t be used.</source>
        <translation>That name contains characters that can&apos;t be used.</translation>
    </message>
    <message id="Agent.DisplayName.Error.Taken">
        <source>Another agent already has that name.</source>
        <translation>Another agent already has that name.</translation>
    </message>
    <message id="Dashboard.AgentPicker.DefaultLabel">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="Projects.Picker.SelectProject">
        <source>Select project</source>
        <translation>Select project</translation>
    </message>
    <message id="Projects.Picker.Caption">
        <source>Add this task to a project</source>
        <translation>Add this task to a project</translation>
    </message>
    <message id="Projects.Picker.NoProject">
        <source>No project</source>
        <translation>No project</translation>
    </message>
    <message id="Composer.ProjectFolder.LockedHelp">
        <source>This conversation works in this folder. Click to open it.</source>
        <translation>This conversation works in this folder. Click to open it.</translation>
    </message>
    <message id="Composer.ProjectFolder.AgentDefaultHelp">
        <source>The agent&apos;s default folder. Click to choose another folder.</source>
        <translation>The agent&apos;s default folder. Click to choose another folder.</translation>
    </message>
    <message id="Composer.ProjectFolder.SetAsDefault">
        <source>Set as default</source>
        <translation>Set as default</translation>
    </message>
    <message id="Dashboard.WorkInFolder.Button">
        <source>Work in a folder</source>
        <translation>Work in a folder</translation>
    </message>
    <message id="Set project folder">
        <source>Set project folder</source>
        <translation>Set project folder</translation>
    </message>
    <message id="agentError.user_cancelled">
        <source>The run was cancelled.</source>
        <translation>The run was cancelled.</translation>
    </message>
    <message id="agentError.deadline_exceeded">
        <source>The run took too long and was stopped.</source>
        <translation>The run took too long and was stopped.</translation>
    </message>
    <message id="agentError.rate_limited">
        <source>Too many requests right now. Please try again in a moment.</source>
        <translation>Too many requests right now. Please try again in a moment.</translation>
    </message>
    <message id="agentError.provider_overloaded">
        <source>The model provider is overloaded. Please try again shortly.</source>
        <translation>The model provider is overloaded. Please try again shortly.</translation>
    </message>
    <message id="agentError.service_temporary_error">
        <source>The service had a temporary problem. Please try again.</source>
        <translation>The service had a temporary problem. Please try again.</translation>
    </message>
    <message id="agentError.iteration_limit">
        <source>The agent reached its step limit before finishing.</source>
        <translation>The agent reached its step limit before finishing.</translation>
    </message>
    <message id="agentError.unexpected">
        <source>Something unexpected went wrong.</source>
        <translation>Something unexpected went wrong.</translation>
    </message>
    <message id="agentError.compaction_failed">
        <source>The conversation could not be compacted.</source>
        <translation>The conversation could not be compacted.</translation>
    </message>
    <message id="agentError.empty_response">
        <source>The model returned an empty response.</source>
        <translation>The model returned an empty response.</translation>
    </message>
    <message id="agentPartial.iteration_limit">
        <source>Stopped at the step limit with a partial result.</source>
        <translation>Stopped at the step limit with a partial result.</translation>
    </message>
    <message id="island.row.partial">
        <source>Partial result</source>
        <translation>Partial result</translation>
    </message>
    <message id="island.activity.tasks">
        <source>%1 of %2 tasks done</source>
        <translation>%1 of %2 tasks done</translation>
    </message>
    <message id="island.activity.plan">
        <source>Reviewing the research plan</source>
        <translation>Reviewing the research plan</translation>
    </message>
    <message id="notification.approval.title">
        <source>%@ needs your approval</source>
        <translation>%@ needs your approval</translation>
    </message>
    <message id="notification.approval.body">
        <source>Allow %@ to run?</source>
        <translation>Allow %@ to run?</translation>
    </message>
    <message id="Conversation.QueuedDraft.AlreadySent">
        <source>That message had already reached the agent, so it could not be deleted.</source>
        <translation>That message had already reached the agent, so it could not be deleted.</translation>
    </message>
    <message id="Agent">
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message id="notification.schedule.done.title">
        <source>Scheduled task finished</source>
        <translation>Scheduled task finished</translation>
    </message>
    <message id="notification.schedule.partial.title">
        <source>Scheduled task finished with a partial result</source>
        <translation>Scheduled task finished with a partial result</translation>
    </message>
    <message id="notification.schedule.failed.title">
        <source>Scheduled task failed</source>
        <translation>Scheduled task failed</translation>
    </message>
    <message id="notification.heartbeat.title">
        <source>%@ has an update</source>
        <translation>%@ has an update</translation>
    </message>
    <message id="Session.Share.Error.Transient">
        <source>Sharing failed for a moment. Please try again.</source>
        <translation>Sharing failed for a moment. Please try again.</translation>
    </message>
    <message id="Session.Share.Error.Format">
        <source>Sharing failed: %@</source>
        <translation>Sharing failed: %@</translation>
    </message>
    <message id="Session.Share.Error.CloudNotConfigured">
        <source>Sharing is not set up for this account.</source>
        <translation>Sharing is not set up for this account.</translation>
    </message>
    <message id="Session.Share.Error.AuthFailed">
        <source>Sign in again to share this conversation.</source>
        <translation>Sign in again to share this conversation.</translation>
    </message>
    <message id="Session.Share.Error.NotFound">
        <source>This conversation could not be found.</source>
        <translation>This conversation could not be found.</translation>
    </message>
    <message id="Session.Share.Error.TooLarge">
        <source>This conversation is too large to share.</source>
        <translation>This conversation is too large to share.</translation>
    </message>
    <message id="Session.Share.Error.DaemonOffline">
        <source>The engine is not running. Start it and try again.</source>
        <translation>The engine is not running. Start it and try again.</translation>
    </message>
    <message id="Session.Share.Error.DaemonRestart">
        <source>The engine restarted while sharing. Please try again.</source>
        <translation>The engine restarted while sharing. Please try again.</translation>
    </message>
    <message id="%@ requires fresh approval every call (paid or permanent public output). Cannot be saved as Always Allow.">
        <source>%@ requires fresh approval every call (paid or permanent public output). Cannot be saved as Always Allow.</source>
        <translation>%@ requires fresh approval every call (paid or permanent public output). Cannot be saved as Always Allow.</translation>
    </message>
    <message id="Allowed for this turn. High-risk commands are never saved as Always Allow.">
        <source>Allowed for this turn. High-risk commands are never saved as Always Allow.</source>
        <translation>Allowed for this turn. High-risk commands are never saved as Always Allow.</translation>
    </message>
    <message id="Attachment.Tooltip">
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="%@ allowed for this session, but saving to config failed — you may be asked again after a daemon restart.">
        <source>%@ allowed for this session, but saving to config failed — you may be asked again after a daemon restart.</source>
        <translation>%@ allowed for this session, but saving to config failed — you may be asked again after a daemon restart.</translation>
    </message>
    <message id="notification.reply.title">
        <source>Reply ready</source>
        <translation>Reply ready</translation>
    </message>
    <message id="notification.reply.partial.title">
        <source>Partial result ready</source>
        <translation>Partial result ready</translation>
    </message>
    <message id="turn.error.emptyReply">
        <source>The agent sent no reply.</source>
        <translation>The agent sent no reply.</translation>
    </message>
    <message id="notification.question.title">
        <source>%@ has a question</source>
        <translation>%@ has a question</translation>
    </message>
    <message id="Empty">
        <source>Empty</source>
        <translation>No messages yet</translation>
    </message>
    <message id="Chat.ContentLoadFailed">
        <source>This conversation could not be displayed</source>
        <translation>This conversation could not be displayed</translation>
    </message>
    <message id="Chat.ReloadConversation">
        <source>Reload Conversation</source>
        <translation>Reload Conversation</translation>
    </message>
    <message id="%@, Welcome to Vantor">
        <source>%1, Welcome to Vantor</source>
        <translation>%1, Welcome to Vantor</translation>
    </message>
    <message id="Placeholder.0">
        <source>Summarize the latest e-commerce news every morning at 8am</source>
        <translation>Summarize the latest e-commerce news every morning at 8am</translation>
    </message>
    <message id="Placeholder.1">
        <source>Analyze this landing page image and suggest improvements</source>
        <translation>Analyze this landing page image and suggest improvements</translation>
    </message>
    <message id="Placeholder.2">
        <source>Monitor competitors' social accounts daily</source>
        <translation>Monitor competitors' social accounts daily</translation>
    </message>
    <message id="Placeholder.3">
        <source>Draft a campaign proposal for next week</source>
        <translation>Draft a campaign proposal for next week</translation>
    </message>
    <message id="Placeholder.4">
        <source>Analyze sales data from this CSV file</source>
        <translation>Analyze sales data from this CSV file</translation>
    </message>
    <message id="Placeholder.5">
        <source>Come up with 5 newsletter subject lines</source>
        <translation>Come up with 5 newsletter subject lines</translation>
    </message>
    <message id="Placeholder.6">
        <source>Create a weekly performance report every Monday</source>
        <translation>Create a weekly performance report every Monday</translation>
    </message>
    <message id="Placeholder.7">
        <source>Translate this product description to English</source>
        <translation>Translate this product description to English</translation>
    </message>
    <message id="PromptPool.Schedule.DailyJapanEc830Am.Title">
        <source>Every morning at 8:30, scan the last 24h of Japan's e-commerce industry</source>
        <translation>Every morning at 8:30, scan the last 24h of Japan's e-commerce industry</translation>
    </message>
    <message id="PromptPool.Schedule.DailyJapanEc830Am.Prompt">
        <source>Every morning at 8:30, analyze the last 24 hours of hot trends in Japan's e-commerce industry:
- Top headlines (up to 5, with source + one-line summary)
- Notable brand moves (funding / new launches / major promos)
- Marketing topics or moments worth riding today

Use bullet points and keep the structure clear.</source>
        <translation>Every morning at 8:30, analyze the last 24 hours of hot trends in Japan's e-commerce industry:
- Top headlines (up to 5, with source + one-line summary)
- Notable brand moves (funding / new launches / major promos)
- Marketing topics or moments worth riding today

Use bullet points and keep the structure clear.</translation>
    </message>
    <message id="PromptPool.Schedule.DailyNews4Cat.Title">
        <source>Every morning at 8am, sort fresh EC industry news into 4 buckets</source>
        <translation>Every morning at 8am, sort fresh EC industry news into 4 buckets</translation>
    </message>
    <message id="PromptPool.Schedule.DailyNews4Cat.Prompt">
        <source>Every morning at 8:00, collect the e-commerce industry news published in the last 24 hours and sort it into 4 buckets:
1. Platforms &amp; marketplaces (Amazon, Rakuten, Shopify, TikTok Shop)
2. Brands &amp; D2C (launches, funding, notable campaigns)
3. Logistics &amp; payments
4. Regulation &amp; policy

Give each item a one-line summary and its source link, keep each bucket to 5 items at most, and close with the one story I should read in full today.</source>
        <translation>Every morning at 8:00, collect the e-commerce industry news published in the last 24 hours and sort it into 4 buckets:
1. Platforms &amp; marketplaces (Amazon, Rakuten, Shopify, TikTok Shop)
2. Brands &amp; D2C (launches, funding, notable campaigns)
3. Logistics &amp; payments
4. Regulation &amp; policy

Give each item a one-line summary and its source link, keep each bucket to 5 items at most, and close with the one story I should read in full today.</translation>
    </message>
    <message id="PromptPool.Schedule.MondayPolicyRecap.Title">
        <source>Every Monday, recap the past 7 days of government financial &amp; economic policy decisions</source>
        <translation>Every Monday, recap the past 7 days of government financial &amp; economic policy decisions</translation>
    </message>
    <message id="PromptPool.Schedule.MondayPolicyRecap.Prompt">
        <source>Every Monday morning, recap the financial and economic policy decisions announced by the government and the central bank over the past 7 days, grouped into four categories:
1. Monetary policy (interest rates, bond purchases, central bank statements)
2. Fiscal policy (budgets, subsidies, tax changes)
3. Financial regulation (banking, securities, payments and fintech rules)
4. Trade and industrial policy (tariffs, export controls, industry support programs)

Requirements:
- For each decision: what was decided, who decided it, the date, and the official source link
- One line on the likely impact on consumer businesses and e-commerce
- Mark anything that takes effect within the next 30 days as 'Coming up'
- If a category had no decisions this week, say so in one line
- Keep the whole recap readable in under 5 minutes</source>
        <translation>Every Monday morning, recap the financial and economic policy decisions announced by the government and the central bank over the past 7 days, grouped into four categories:
1. Monetary policy (interest rates, bond purchases, central bank statements)
2. Fiscal policy (budgets, subsidies, tax changes)
3. Financial regulation (banking, securities, payments and fintech rules)
4. Trade and industrial policy (tariffs, export controls, industry support programs)

Requirements:
- For each decision: what was decided, who decided it, the date, and the official source link
- One line on the likely impact on consumer businesses and e-commerce
- Mark anything that takes effect within the next 30 days as 'Coming up'
- If a category had no decisions this week, say so in one line
- Keep the whole recap readable in under 5 minutes</translation>
    </message>
    <message id="PromptPool.Browser.D2cTrendingPatterns.Title">
        <source>Find 10 trending Japanese D2C brands and extract their shared LP patterns</source>
        <translation>Find 10 trending Japanese D2C brands and extract their shared LP patterns</translation>
    </message>
    <message id="PromptPool.Browser.D2cTrendingPatterns.Prompt">
        <source>Browse the web to find 10 Japanese D2C brands that are trending right now (growing fast on social media, recently funded, or often featured in the press), and open each brand's main landing page. For every LP, note the hero message, the offer, the social proof used, and the CTA wording. Then list the patterns that at least 3 of the 10 share, with the brands that use each one and a quoted example.</source>
        <translation>Browse the web to find 10 Japanese D2C brands that are trending right now (growing fast on social media, recently funded, or often featured in the press), and open each brand's main landing page. For every LP, note the hero message, the offer, the social proof used, and the CTA wording. Then list the patterns that at least 3 of the 10 share, with the brands that use each one and a quoted example.</translation>
    </message>
    <message id="PromptPool.Browser.GadsTop5Compare.Title">
        <source>Cross-compare the top 5 Google Ads LPs for 'running shoes'</source>
        <translation>Cross-compare the top 5 Google Ads LPs for 'running shoes'</translation>
    </message>
    <message id="PromptPool.Browser.GadsTop5Compare.Prompt">
        <source>Search Google for 'running shoes', open the landing pages of the top 5 sponsored results, and compare them side by side in one table: headline, main offer and price point, hero visual, trust signals (reviews, badges, guarantees), CTA text and placement, and how fast the page feels. Finish with the 3 tactics most of them share and the 1 thing a new brand could do differently to stand out.</source>
        <translation>Search Google for 'running shoes', open the landing pages of the top 5 sponsored results, and compare them side by side in one table: headline, main offer and price point, hero visual, trust signals (reviews, badges, guarantees), CTA text and placement, and how fast the page feels. Finish with the 3 tactics most of them share and the 1 thing a new brand could do differently to stand out.</translation>
    </message>
    <message id="PromptPool.Browser.MarketplaceTop10Crosslist.Title">
        <source>Tabulate top-10 wireless earbuds across Rakuten and Amazon Japan</source>
        <translation>Tabulate top-10 wireless earbuds across Rakuten and Amazon Japan</translation>
    </message>
    <message id="PromptPool.Browser.MarketplaceTop10Crosslist.Prompt">
        <source>Open the wireless earbuds bestseller rankings on Rakuten Ichiba and Amazon Japan and take the top 10 from each. Put them in one table with the rank on each site, product name, brand, price, rating, and review count, and mark the products that appear on both lists. Below the table, sum up in 3 bullet points how the two marketplaces differ in price range and brand mix.</source>
        <translation>Open the wireless earbuds bestseller rankings on Rakuten Ichiba and Amazon Japan and take the top 10 from each. Put them in one table with the rank on each site, product name, brand, price, rating, and review count, and mark the products that appear on both lists. Below the table, sum up in 3 bullet points how the two marketplaces differ in price range and brand mix.</translation>
    </message>
    <message id="PromptPool.Browser.XBuzzTrend.Title">
        <source>Grab top-20 buzz posts from X (#EC経営) and pull out the pitch trends</source>
        <translation>Grab top-20 buzz posts from X (#EC経営) and pull out the pitch trends</translation>
    </message>
    <message id="PromptPool.Browser.XBuzzTrend.Prompt">
        <source>Search X for the hashtag #EC経営 and collect the 20 posts with the most engagement (likes + reposts) from the past 30 days. For each, note the author, the engagement numbers, and the post's hook in one line. Then group the posts by pitch style (numbers first, personal story, contrarian take, how-to thread, and so on) and tell me which 3 styles are winning and why.</source>
        <translation>Search X for the hashtag #EC経営 and collect the 20 posts with the most engagement (likes + reposts) from the past 30 days. For each, note the author, the engagement numbers, and the post's hook in one line. Then group the posts by pitch style (numbers first, personal story, contrarian take, how-to thread, and so on) and tell me which 3 styles are winning and why.</translation>
    </message>
    <message id="PromptPool.Browser.SelfVs3Scorecard.Title">
        <source>Score 4 sneaker LPs (Allbirds, Nike, Adidas, New Balance) on a 4-axis scorecard</source>
        <translation>Score 4 sneaker LPs (Allbirds, Nike, Adidas, New Balance) on a 4-axis scorecard</translation>
    </message>
    <message id="PromptPool.Browser.SelfVs3Scorecard.Prompt">
        <source>Open the main sneaker landing pages of Allbirds, Nike, Adidas, and New Balance, and score each one from 1 to 5 on 4 axes: (1) clarity of the value proposition, (2) visual hierarchy and product imagery, (3) trust and social proof, (4) path to purchase. Show the scores in one table with a one-line reason for each score, then name the strongest page overall and 3 ideas worth borrowing from it.</source>
        <translation>Open the main sneaker landing pages of Allbirds, Nike, Adidas, and New Balance, and score each one from 1 to 5 on 4 axes: (1) clarity of the value proposition, (2) visual hierarchy and product imagery, (3) trust and social proof, (4) path to purchase. Show the scores in one table with a one-line reason for each score, then name the strongest page overall and 3 ideas worth borrowing from it.</translation>
    </message>
    <message id="PromptPool.Data.HeatmapUnread3Sec.Title">
        <source>From heatmap, surface the 'unread 3-seconds' and drop in 3 fixes</source>
        <translation>From heatmap, surface the 'unread 3-seconds' and drop in 3 fixes</translation>
    </message>
    <message id="PromptPool.Data.HeatmapUnread3Sec.Prompt">
        <source>Pull my landing page's heatmap and scroll data from Heatvane. Surface the '3-seconds users are skipping / not engaging with' — the blocks where attention dies. For each, give a hypothesis for why and 3 concrete fixes.</source>
        <translation>Pull my landing page's heatmap and scroll data from Heatvane. Surface the '3-seconds users are skipping / not engaging with' — the blocks where attention dies. For each, give a hypothesis for why and 3 concrete fixes.</translation>
    </message>
    <message id="PromptPool.Data.CvrDropByChannel.Title">
        <source>Find which channels dropped in CVR, then hypothesize and fix</source>
        <translation>Find which channels dropped in CVR, then hypothesize and fix</translation>
    </message>
    <message id="PromptPool.Data.CvrDropByChannel.Prompt">
        <source>Pull conversion data by traffic channel (organic search, paid search, social, email, direct, referral) from Heatvane for the last 30 days and compare it with the 30 days before. List the channels whose CVR dropped, with the size of each drop. For every drop, give 2 hypotheses for the cause, the data that would confirm each one, and a concrete fix to try first.</source>
        <translation>Pull conversion data by traffic channel (organic search, paid search, social, email, direct, referral) from Heatvane for the last 30 days and compare it with the 30 days before. List the channels whose CVR dropped, with the size of each drop. For every drop, give 2 hypotheses for the cause, the data that would confirm each one, and a concrete fix to try first.</translation>
    </message>
    <message id="PromptPool.Data.Scroll70Abtest.Title">
        <source>Find blocks under 70% scroll and stage AB tests to lift them</source>
        <translation>Find blocks under 70% scroll and stage AB tests to lift them</translation>
    </message>
    <message id="PromptPool.Data.Scroll70Abtest.Prompt">
        <source>Pull my landing page's scroll-depth data from Heatvane and find every content block that fewer than 70% of visitors scroll to. For each block, explain what it is meant to do and why visitors may miss it. Then propose an AB test for each: the variant to try (moving it up, shortening what comes before it, a stronger lead-in), the metric to watch, and how long to run it.</source>
        <translation>Pull my landing page's scroll-depth data from Heatvane and find every content block that fewer than 70% of visitors scroll to. For each block, explain what it is meant to do and why visitors may miss it. Then propose an AB test for each: the variant to try (moving it up, shortening what comes before it, a stronger lead-in), the metric to watch, and how long to run it.</translation>
    </message>
    <message id="PromptPool.Data.ExitSurgeAnalysis.Title">
        <source>Top-3 pages where exits spiked last week, and what those visitors had in common</source>
        <translation>Top-3 pages where exits spiked last week, and what those visitors had in common</translation>
    </message>
    <message id="PromptPool.Data.ExitSurgeAnalysis.Prompt">
        <source>Pull exit data from Heatvane and find the 3 pages whose exit rate rose the most last week compared with the week before. For each page, show the exit rate before and after, then look at the visitors who left there: device, traffic source, new or returning, and where they clicked or stopped scrolling before leaving. Tell me what they had in common and the first fix you would make.</source>
        <translation>Pull exit data from Heatvane and find the 3 pages whose exit rate rose the most last week compared with the week before. For each page, show the exit rate before and after, then look at the visitors who left there: device, traffic source, new or returning, and where they clicked or stopped scrolling before leaving. Tell me what they had in common and the first fix you would make.</translation>
    </message>
    <message id="PromptPool.Data.CtaSurprises.Title">
        <source>This month's 'surprise winners' and 'letdown' CTAs, with why</source>
        <translation>This month's 'surprise winners' and 'letdown' CTAs, with why</translation>
    </message>
    <message id="PromptPool.Data.CtaSurprises.Prompt">
        <source>Pull this month's click data for every CTA on my site from Heatvane. Compare each CTA's click-through rate with its placement and prominence, and name the 'surprise winners' (small or low on the page, yet clicked a lot) and the 'letdowns' (prominent, yet rarely clicked). For each, give the numbers, a likely reason, and one change to test next month.</source>
        <translation>Pull this month's click data for every CTA on my site from Heatvane. Compare each CTA's click-through rate with its placement and prominence, and name the 'surprise winners' (small or low on the page, yet clicked a lot) and the 'letdowns' (prominent, yet rarely clicked). For each, give the numbers, a likely reason, and one change to test next month.</translation>
    </message>
    <message id="PromptPool.Data.MobilePcDiff.Title">
        <source>Diff mobile vs PC behavior on my LP and prioritize fixes per device</source>
        <translation>Diff mobile vs PC behavior on my LP and prioritize fixes per device</translation>
    </message>
    <message id="PromptPool.Data.MobilePcDiff.Prompt">
        <source>Compare how mobile and PC visitors behave on my landing page: scroll depth, time on page, where they click, where they drop off, and conversion rate. Show the differences in one table, then give me a prioritized fix list for each device (top 3 each), ranked by expected impact on conversions and effort to ship.</source>
        <translation>Compare how mobile and PC visitors behave on my landing page: scroll depth, time on page, where they click, where they drop off, and conversion rate. Show the differences in one table, then give me a prioritized fix list for each device (top 3 each), ranked by expected impact on conversions and effort to ship.</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLp3Axes.Title">
        <source>Write LP copy for a premium matcha brand in 3 angles: trust / numbers / ease</source>
        <translation>Write LP copy for a premium matcha brand in 3 angles: trust / numbers / ease</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLp3Axes.Prompt">
        <source>Write landing page copy for a premium matcha brand that sells stone-ground ceremonial-grade matcha from Uji by subscription, in 3 versions, each built on one angle: (1) trust — origin, tea masters, certifications; (2) numbers — grade, antioxidants, cost per cup; (3) ease — a 30-second morning ritual. For each version, write a headline, a subheadline, 3 benefit bullets, and a CTA.</source>
        <translation>Write landing page copy for a premium matcha brand that sells stone-ground ceremonial-grade matcha from Uji by subscription, in 3 versions, each built on one angle: (1) trust — origin, tea masters, certifications; (2) numbers — grade, antioxidants, cost per cup; (3) ease — a 30-second morning ritual. For each version, write a headline, a subheadline, 3 benefit bullets, and a CTA.</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLpGeneric3Axes.Title">
        <source>Write LP copy for JP EC owners in 3 angles: trust / numbers / ease</source>
        <translation>Write LP copy for JP EC owners in 3 angles: trust / numbers / ease</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLpGeneric3Axes.Prompt">
        <source>Write landing page copy aimed at owners of Japanese e-commerce stores, for a service that analyzes their store data and suggests improvements every week, in 3 versions, each built on one angle: (1) trust — track record, security, support; (2) numbers — hours saved, CVR lift, price; (3) ease — set up in 5 minutes with no engineers. For each version, write a headline, a subheadline, 3 benefit bullets, and a CTA.</source>
        <translation>Write landing page copy aimed at owners of Japanese e-commerce stores, for a service that analyzes their store data and suggests improvements every week, in 3 versions, each built on one angle: (1) trust — track record, security, support; (2) numbers — hours saved, CVR lift, price; (3) ease — set up in 5 minutes with no engineers. For each version, write a headline, a subheadline, 3 benefit bullets, and a CTA.</translation>
    </message>
    <message id="PromptPool.Writing.ProductDesc3Sizes.Title">
        <source>Write a sample product description in 3 sizes: 150 / 400 / 1200 chars</source>
        <translation>Write a sample product description in 3 sizes: 150 / 400 / 1200 chars</translation>
    </message>
    <message id="PromptPool.Writing.ProductDesc3Sizes.Prompt">
        <source>Write a product description for a sample product — a 500 ml insulated stainless-steel water bottle that keeps drinks cold for 24 hours — in 3 sizes: 150 characters for marketplace listings, 400 characters for the product page summary, and 1200 characters for the full product page with features, use cases, and care instructions. Keep the facts the same across all three.</source>
        <translation>Write a product description for a sample product — a 500 ml insulated stainless-steel water bottle that keeps drinks cold for 24 hours — in 3 sizes: 150 characters for marketplace listings, 400 characters for the product page summary, and 1200 characters for the full product page with features, use cases, and care instructions. Keep the facts the same across all three.</translation>
    </message>
    <message id="PromptPool.Writing.ReviewsToTestimonials.Title">
        <source>Mine public AirPods Pro reviews for 5 'customer voice' patterns for an LP</source>
        <translation>Mine public AirPods Pro reviews for 5 'customer voice' patterns for an LP</translation>
    </message>
    <message id="PromptPool.Writing.ReviewsToTestimonials.Prompt">
        <source>Read public customer reviews of AirPods Pro on Amazon and other major retailers, and find the 5 most common 'customer voice' patterns — the benefits, surprises, and doubts buyers mention again and again. For each pattern, give a representative quote, how often it comes up, and a testimonial-style line I could use on a landing page.</source>
        <translation>Read public customer reviews of AirPods Pro on Amazon and other major retailers, and find the 5 most common 'customer voice' patterns — the benefits, surprises, and doubts buyers mention again and again. For each pattern, give a representative quote, how often it comes up, and a testimonial-style line I could use on a landing page.</translation>
    </message>
    <message id="PromptPool.Writing.Differentiation3Directions.Title">
        <source>Differentiation copy for a sample DTC mattress: features / emotion / authority</source>
        <translation>Differentiation copy for a sample DTC mattress: features / emotion / authority</translation>
    </message>
    <message id="PromptPool.Writing.Differentiation3Directions.Prompt">
        <source>Write differentiation copy for a sample DTC mattress brand (a hybrid mattress with a 100-night trial, sold online only) in 3 directions: (1) features — what its build does better than rivals; (2) emotion — how mornings feel after real sleep; (3) authority — experts, tests, and awards. For each direction, write a headline, 2 supporting sentences, and one line that sets it apart from the big brands.</source>
        <translation>Write differentiation copy for a sample DTC mattress brand (a hybrid mattress with a 100-night trial, sold online only) in 3 directions: (1) features — what its build does better than rivals; (2) emotion — how mornings feel after real sleep; (3) authority — experts, tests, and awards. For each direction, write a headline, 2 supporting sentences, and one line that sets it apart from the big brands.</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompanyDeepDive.Title">
        <source>Deep-dive Tesla: products, leadership, recent moves, and risks</source>
        <translation>Deep-dive Tesla: products, leadership, recent moves, and risks</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompanyDeepDive.Prompt">
        <source>/research quick Produce a deep research report on Tesla covering: (1) what they sell and to whom, (2) leadership and key team members, (3) funding, scale, and revenue figures if disclosed, (4) the major strategic moves they've made in the past 12 months, (5) what's working for them and what's not. Cite sources for every claim and call out where the public record is thin.</source>
        <translation>/research quick Produce a deep research report on Tesla covering: (1) what they sell and to whom, (2) leadership and key team members, (3) funding, scale, and revenue figures if disclosed, (4) the major strategic moves they've made in the past 12 months, (5) what's working for them and what's not. Cite sources for every claim and call out where the public record is thin.</translation>
    </message>
    <message id="PromptPool.DeepResearch.CrossBorderEcLandscape.Title">
        <source>Map the B2C cross-border e-commerce landscape since early last year with a 12-month outlook</source>
        <translation>Map the B2C cross-border e-commerce landscape since early last year with a 12-month outlook</translation>
    </message>
    <message id="PromptPool.DeepResearch.CrossBorderEcLandscape.Prompt">
        <source>/research quick

Map the global B2C cross-border e-commerce industry landscape from early last year to today: top 5–10 players with rough market share, the 2–3 trends actually driving change right now, the headwinds and tailwinds for the next 12 months, and where smart money is placing its bets. Cite sources for every conclusion.</source>
        <translation>/research quick

Map the global B2C cross-border e-commerce industry landscape from early last year to today: top 5–10 players with rough market share, the 2–3 trends actually driving change right now, the headwinds and tailwinds for the next 12 months, and where smart money is placing its bets. Cite sources for every conclusion.</translation>
    </message>
    <message id="PromptPool.DeepResearch.IndustryLandscape.Title">
        <source>Map the EV market: top players, share trends, and 12-month outlook</source>
        <translation>Map the EV market: top players, share trends, and 12-month outlook</translation>
    </message>
    <message id="PromptPool.DeepResearch.IndustryLandscape.Prompt">
        <source>/research quick Map the global electric vehicle market: (1) the top 10 makers by unit sales with their approximate market share, (2) how those shares have moved over the past 2 years, (3) the price, battery, and policy trends driving the change, (4) a 12-month outlook with the main risks and the makers best placed to gain. Cite sources for every figure and flag anything that is an estimate.</source>
        <translation>/research quick Map the global electric vehicle market: (1) the top 10 makers by unit sales with their approximate market share, (2) how those shares have moved over the past 2 years, (3) the price, battery, and policy trends driving the change, (4) a 12-month outlook with the main risks and the makers best placed to gain. Cite sources for every figure and flag anything that is an estimate.</translation>
    </message>
    <message id="PromptPool.DeepResearch.PrivateTrafficOps.Title">
        <source>Systematic analysis of private-traffic operations: universal patterns vs. cross-industry strategy</source>
        <translation>Systematic analysis of private-traffic operations: universal patterns vs. cross-industry strategy</translation>
    </message>
    <message id="PromptPool.DeepResearch.PrivateTrafficOps.Prompt">
        <source>/research quick Produce a systematic analysis of private-traffic operations — building and monetizing brand-owned audiences through channels such as WeChat groups, LINE official accounts, membership apps, and email communities.

**1. Universal patterns**
The acquisition, retention, and conversion mechanics that work in every industry, with the metrics that matter at each stage.

**2. Cross-industry strategy**
How the playbook differs across retail and e-commerce, beauty, food and beverage, education, and B2B services, with 2 named brand cases per industry.

**3. Lessons and pitfalls**
What to copy, what does not carry over between industries, and the most common reasons private-traffic programs stall.

Cite sources for every case and figure.</source>
        <translation>/research quick Produce a systematic analysis of private-traffic operations — building and monetizing brand-owned audiences through channels such as WeChat groups, LINE official accounts, membership apps, and email communities.

**1. Universal patterns**
The acquisition, retention, and conversion mechanics that work in every industry, with the metrics that matter at each stage.

**2. Cross-industry strategy**
How the playbook differs across retail and e-commerce, beauty, food and beverage, education, and B2B services, with 2 named brand cases per industry.

**3. Lessons and pitfalls**
What to copy, what does not carry over between industries, and the most common reasons private-traffic programs stall.

Cite sources for every case and figure.</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompetitorIntelligence.Title">
        <source>Cross-source intelligence on Nike, Adidas, and New Balance</source>
        <translation>Cross-source intelligence on Nike, Adidas, and New Balance</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompetitorIntelligence.Prompt">
        <source>/research quick Gather intelligence on Nike, Adidas, and New Balance from several kinds of sources — annual reports, earnings calls, press coverage, job postings, and social media. For each brand, cover its current strategy, its product and marketing moves of the past 12 months, and the strengths and weaknesses the sources agree on. Finish with a side-by-side comparison table and point out where the sources disagree. Cite sources for every claim.</source>
        <translation>/research quick Gather intelligence on Nike, Adidas, and New Balance from several kinds of sources — annual reports, earnings calls, press coverage, job postings, and social media. For each brand, cover its current strategy, its product and marketing moves of the past 12 months, and the strengths and weaknesses the sources agree on. Finish with a side-by-side comparison table and point out where the sources disagree. Cite sources for every claim.</translation>
    </message>
    <message id="PromptPool.DeepResearch.AiAgentsReshapeMarketing.Title">
        <source>How AI Agents are reshaping marketing workflows (next 3 years, global top markets)</source>
        <translation>How AI Agents are reshaping marketing workflows (next 3 years, global top markets)</translation>
    </message>
    <message id="PromptPool.DeepResearch.AiAgentsReshapeMarketing.Prompt">
        <source>/research quick

Research how AI agents will reshape marketing workflows over the next 3 years in the world's top markets (the US, China, Europe, and Japan): (1) which marketing tasks agents already handle today, with real company examples, (2) how team structures and budgets are changing, (3) the tools and platforms leading the shift, (4) the risks and limits marketers report. End with a 3-year outlook and what a marketing team should start doing now. Cite sources for every conclusion.</source>
        <translation>/research quick

Research how AI agents will reshape marketing workflows over the next 3 years in the world's top markets (the US, China, Europe, and Japan): (1) which marketing tasks agents already handle today, with real company examples, (2) how team structures and budgets are changing, (3) the tools and platforms leading the shift, (4) the risks and limits marketers report. End with a 3-year outlook and what a marketing team should start doing now. Cite sources for every conclusion.</translation>
    </message>
    <message id="PromptPool.Swarm.ProjectPlanPerspectives.Title">
        <source>Get 3 expert takes on a sample DTC coffee-subscription launch plan</source>
        <translation>Get 3 expert takes on a sample DTC coffee-subscription launch plan</translation>
    </message>
    <message id="PromptPool.Swarm.ProjectPlanPerspectives.Prompt">
        <source>/dag Run 3 independent expert reviews, in parallel, of this plan — Launch a DTC coffee-subscription brand in Japan within Q3: ¥3,980/month, Instagram-led acquisition, targeting 5,000 subscribers in 6 months on a ¥20M budget — one per reviewer: (1) a skeptical project manager on execution risks, (2) a product strategist on market fit and priorities, (3) a pragmatic operator on unit economics and feasibility. Each produces its own section flagging the top 2-3 risks.</source>
        <translation>/dag Run 3 independent expert reviews, in parallel, of this plan — Launch a DTC coffee-subscription brand in Japan within Q3: ¥3,980/month, Instagram-led acquisition, targeting 5,000 subscribers in 6 months on a ¥20M budget — one per reviewer: (1) a skeptical project manager on execution risks, (2) a product strategist on market fit and priorities, (3) a pragmatic operator on unit economics and feasibility. Each produces its own section flagging the top 2-3 risks.</translation>
    </message>
    <message id="PromptPool.Swarm.GlobalSnsPlatformsAnalysis.Title">
        <source>Analyze the characteristics of major global social media platforms</source>
        <translation>Analyze the characteristics of major global social media platforms</translation>
    </message>
    <message id="PromptPool.Swarm.GlobalSnsPlatformsAnalysis.Prompt">
        <source>/dag Analyze the major global social media platforms in parallel — one independent research task each for Facebook, Instagram, TikTok, YouTube, X, and LinkedIn — covering monthly active users, core audience, the content formats that perform best, advertising options, and recent algorithm changes. Merge the results into one comparison table and a short guide to which platform fits which marketing goal.</source>
        <translation>/dag Analyze the major global social media platforms in parallel — one independent research task each for Facebook, Instagram, TikTok, YouTube, X, and LinkedIn — covering monthly active users, core audience, the content formats that perform best, advertising options, and recent algorithm changes. Merge the results into one comparison table and a short guide to which platform fits which marketing goal.</translation>
    </message>
    <message id="PromptPool.Swarm.DocumentMultiReview.Title">
        <source>Review a sample product brief as a developer, a marketer, and a finance person</source>
        <translation>Review a sample product brief as a developer, a marketer, and a finance person</translation>
    </message>
    <message id="PromptPool.Swarm.DocumentMultiReview.Prompt">
        <source>/dag Review this sample product brief from 3 perspectives in parallel, one independent reviewer each — A smart water bottle that tracks intake and reminds users to drink, priced at ¥6,800, launching online in Japan next spring with an influencer-led campaign — (1) a developer on technical feasibility, scope, and hidden complexity, (2) a marketer on positioning, audience, and the launch plan, (3) a finance person on pricing, margins, and budget risk. Each reviewer writes its own section with its top 3 issues and one concrete suggestion per issue.</source>
        <translation>/dag Review this sample product brief from 3 perspectives in parallel, one independent reviewer each — A smart water bottle that tracks intake and reminds users to drink, priced at ¥6,800, launching online in Japan next spring with an influencer-led campaign — (1) a developer on technical feasibility, scope, and hidden complexity, (2) a marketer on positioning, audience, and the launch plan, (3) a finance person on pricing, margins, and budget risk. Each reviewer writes its own section with its top 3 issues and one concrete suggestion per issue.</translation>
    </message>
    <message id="PromptPool.Swarm.CompetitorParallel.Title">
        <source>Compare Shopify, BigCommerce &amp; WooCommerce in parallel (one table)</source>
        <translation>Compare Shopify, BigCommerce &amp; WooCommerce in parallel (one table)</translation>
    </message>
    <message id="PromptPool.Swarm.CompetitorParallel.Prompt">
        <source>/dag Research Shopify, BigCommerce, and WooCommerce in parallel - one independent research task per platform - across positioning, pricing, key differentiators, and one notable recent move. Merge everything into a clean comparison table with a short 'what this means for an EC team' paragraph.</source>
        <translation>/dag Research Shopify, BigCommerce, and WooCommerce in parallel - one independent research task per platform - across positioning, pricing, key differentiators, and one notable recent move. Merge everything into a clean comparison table with a short 'what this means for an EC team' paragraph.</translation>
    </message>
    <message id="PromptPool.ComputerControl.Calculator.Title">
        <source>Open Calculator and solve a quick calculation</source>
        <translation>Open Calculator and solve a quick calculation</translation>
    </message>
    <message id="PromptPool.ComputerControl.Calculator.Prompt">
        <source>Open Calculator, calculate (27 × 14) + 86, and leave the final result visible.</source>
        <translation>Open Calculator, calculate (27 × 14) + 86, and leave the final result visible.</translation>
    </message>
    <message id="PromptPool.ComputerControl.ScreenshotAttention.Title">
        <source>Take a screenshot of my screen and tell me what needs my attention</source>
        <translation>Take a screenshot of my screen and tell me what needs my attention</translation>
    </message>
    <message id="PromptPool.ComputerControl.ScreenshotAttention.Prompt">
        <source>Take a screenshot of my screen and look at everything that is open. Tell me what needs my attention right now — unread messages, notifications, errors, deadlines, or anything waiting on me — as a short list ordered by urgency, with one suggested next step for each.</source>
        <translation>Take a screenshot of my screen and look at everything that is open. Tell me what needs my attention right now — unread messages, notifications, errors, deadlines, or anything waiting on me — as a short list ordered by urgency, with one suggested next step for each.</translation>
    </message>
    <message id="PromptPool.ComputerControl.CalendarFocusBlocks.Title">
        <source>Open Calendar, check this week's schedule, and suggest where to add focus blocks</source>
        <translation>Open Calendar, check this week's schedule, and suggest where to add focus blocks</translation>
    </message>
    <message id="PromptPool.ComputerControl.CalendarFocusBlocks.Prompt">
        <source>Open Calendar and look at my schedule for this week. Find the free stretches of at least 90 minutes between meetings and suggest where to add up to 5 focus blocks, mornings first. List each suggested block with its day and time, and point out any day that is too packed to fit one.</source>
        <translation>Open Calendar and look at my schedule for this week. Find the free stretches of at least 90 minutes between meetings and suggest where to add up to 5 focus blocks, mornings first. List each suggested block with its day and time, and point out any day that is too packed to fit one.</translation>
    </message>
    <message id="PromptPool.LocalFiles.Dadeziz.Title">
        <source>What's on my Desktop?</source>
        <translation>What's on my Desktop?</translation>
    </message>
    <message id="PromptPool.LocalFiles.Dadeziz.Prompt">
        <source>Look through my `~/Desktop` folder and tell me what's in it: the main subfolders and what each one seems to be for, the 10 most recently changed files, and anything that looks unfinished or out of place. Keep it to a short overview I can scan in a minute.</source>
        <translation>Look through my `~/Desktop` folder and tell me what's in it: the main subfolders and what each one seems to be for, the 10 most recently changed files, and anything that looks unfinished or out of place. Keep it to a short overview I can scan in a minute.</translation>
    </message>
    <message id="PromptPool.LocalFiles.Downloads.Title">
        <source>Organize my Downloads folder by file type</source>
        <translation>Organize my Downloads folder by file type</translation>
    </message>
    <message id="PromptPool.LocalFiles.Downloads.Prompt">
        <source>Organize my `~/Downloads` folder by file type: create subfolders such as Documents, Images, Videos, Audio, Archives, Installers, and Other, and move each file into the matching one. Before moving anything, show me the plan with the number of files per folder, and list any duplicates you find instead of deleting them.</source>
        <translation>Organize my `~/Downloads` folder by file type: create subfolders such as Documents, Images, Videos, Audio, Archives, Installers, and Other, and move each file into the matching one. Before moving anything, show me the plan with the number of files per folder, and list any duplicates you find instead of deleting them.</translation>
    </message>
    <message id="PromptPool.LocalFiles.LargestFiles.Title">
        <source>Find the largest files taking up space on this computer</source>
        <translation>Find the largest files taking up space on this computer</translation>
    </message>
    <message id="PromptPool.LocalFiles.LargestFiles.Prompt">
        <source>Find the largest files on this computer — check my home directory, Downloads, Desktop, and Documents folders. List the top 10 by size and flag anything that looks safe to delete or archive.</source>
        <translation>Find the largest files on this computer — check my home directory, Downloads, Desktop, and Documents folders. List the top 10 by size and flag anything that looks safe to delete or archive.</translation>
    </message>
    <message id="PromptPool.LocalFiles.RecentWork.Title">
        <source>Show me what I worked on most recently</source>
        <translation>Show me what I worked on most recently</translation>
    </message>
    <message id="PromptPool.LocalFiles.RecentWork.Prompt">
        <source>Find the files I created or changed in the last 7 days across my home directory, Documents, Downloads, and Desktop folders, skipping hidden and system folders. Group them by project or folder, list the 15 most recent with their times, and give me a one-line summary of what I seem to have been working on.</source>
        <translation>Find the files I created or changed in the last 7 days across my home directory, Documents, Downloads, and Desktop folders, skipping hidden and system folders. Group them by project or folder, list the 15 most recent with their times, and give me a one-line summary of what I seem to have been working on.</translation>
    </message>
    <message id="PromptPool.LocalFiles.Trash.Title">
        <source>What's in my Trash, and how much space is it taking?</source>
        <translation>What's in my Trash, and how much space is it taking?</translation>
    </message>
    <message id="PromptPool.LocalFiles.Trash.Prompt">
        <source>Look in my Trash (`~/.local/share/Trash`) and tell me how much space it takes up in total. List the 10 largest items with their sizes and when they were deleted, and point out anything that looks like it was deleted by mistake. Don't empty it — just report.</source>
        <translation>Look in my Trash (`~/.local/share/Trash`) and tell me how much space it takes up in total. List the 10 largest items with their sizes and when they were deleted, and point out anything that looks like it was deleted by mistake. Don't empty it — just report.</translation>
    </message>
    <message id="PromptPool.LocalFiles.OldApps.Title">
        <source>Which apps haven't I opened in months?</source>
        <translation>Which apps haven't I opened in months?</translation>
    </message>
    <message id="PromptPool.LocalFiles.OldApps.Prompt">
        <source>Look at the applications installed on this computer and find the ones I haven't opened in the last 3 months. List them with their size and, where you can tell, when they were last used, and mark the ones that look safe to uninstall. Don't remove anything — just report.</source>
        <translation>Look at the applications installed on this computer and find the ones I haven't opened in the last 3 months. List them with their size and, where you can tell, when they were last used, and mark the ones that look safe to uninstall. Don't remove anything — just report.</translation>
    </message>
    <message id="ScheduleExample.0">
        <source>Summarize the news and send it to me every morning at 8am</source>
        <translation>Summarize the news and send it to me every morning at 8am</translation>
    </message>
    <message id="ScheduleExample.1">
        <source>Create a performance report every Monday</source>
        <translation>Create a performance report every Monday</translation>
    </message>
    <message id="ScheduleExample.2">
        <source>Draft social media posts every day at 6pm</source>
        <translation>Draft social media posts every day at 6pm</translation>
    </message>
    <message id="Capability.Preparation.Title">
        <source>Prepare skills for this task</source>
        <translation>Prepare skills for this task</translation>
    </message>
    <message id="Capability.Preparation.Subtitle">
        <source>The agent needs these skills to continue. Install them and it picks up where it left off.</source>
        <translation>The agent needs these skills to continue. Install them and it picks up where it left off.</translation>
    </message>
    <message id="Capability.Preparation.Failed">
        <source>The skills could not be installed. Try again, or skip them for now.</source>
        <translation>The skills could not be installed. Try again, or skip them for now.</translation>
    </message>
    <message id="Capability.Preparation.DismissFailed">
        <source>The recommendation could not be dismissed. Try again.</source>
        <translation>The recommendation could not be dismissed. Try again.</translation>
    </message>
    <message id="Capability.Preparation.InstallAndContinue">
        <source>Install and continue</source>
        <translation>Install and continue</translation>
    </message>
    <message id="Capability.Preparation.Installing">
        <source>Installing skills…</source>
        <translation>Installing skills…</translation>
    </message>
    <message id="Capability.Preparation.Dismissing">
        <source>Dismissing…</source>
        <translation>Dismissing…</translation>
    </message>
    <message id="Capability.Preparation.SourceLine">
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="Later">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="Official">
        <source>Official</source>
        <translation>Official</translation>
    </message>
    <message id="Skills.Save.SavedFormat">
        <source>Saved skill “%1”</source>
        <translation>Saved skill “%1”</translation>
    </message>
    <message id="Skills.Save.Error.MalformedExisting">
        <source>The installed skill with this name is damaged and cannot be updated.</source>
        <translation>The installed skill with this name is damaged and cannot be updated.</translation>
    </message>
    <message id="Skills.Save.Error.Builtin">
        <source>Built-in skills cannot be changed.</source>
        <translation>Built-in skills cannot be changed.</translation>
    </message>
    <message id="Skills.Save.Error.Failed">
        <source>Couldn't save the skill: %1</source>
        <translation>Couldn't save the skill: %1</translation>
    </message>
    <message id="Skills.Secrets.SavedFormat">
        <source>Saved the secrets of “%1”</source>
        <translation>Saved the secrets of “%1”</translation>
    </message>
    <message id="Skills.Secrets.SaveFailedFormat">
        <source>Couldn't save the secrets of “%1”: %2</source>
        <translation>Couldn't save the secrets of “%1”: %2</translation>
    </message>
    <message id="Skills.Upload.Error.TooLarge">
        <source>The ZIP file is larger than 50 MB.</source>
        <translation>The ZIP file is larger than 50 MB.</translation>
    </message>
    <message id="Skills.Upload.Error.InvalidFormat">
        <source>This ZIP file is not a valid skill.</source>
        <translation>This ZIP file is not a valid skill.</translation>
    </message>
    <message id="Skills.Upload.Error.Builtin">
        <source>A built-in skill has this name and cannot be replaced.</source>
        <translation>A built-in skill has this name and cannot be replaced.</translation>
    </message>
    <message id="Skills.Upload.Error.Failed">
        <source>The skill could not be uploaded.</source>
        <translation>The skill could not be uploaded.</translation>
    </message>
    <message id="Skills.Upload.InstalledFormat">
        <source>Installed skill “%1”</source>
        <translation>Installed skill “%1”</translation>
    </message>
    <message id="Skills.Toast.Error.InvalidName">
        <source>This skill name is not valid.</source>
        <translation>This skill name is not valid.</translation>
    </message>
    <message id="Skills.Toast.Error.SecurityBlocked">
        <source>The security scan blocked this skill.</source>
        <translation>The security scan blocked this skill.</translation>
    </message>
    <message id="Skills.Toast.Error.NotInCatalog">
        <source>This skill is no longer in the catalogue.</source>
        <translation>This skill is no longer in the catalogue.</translation>
    </message>
    <message id="Skills.Toast.Error.Malformed">
        <source>This skill's package is damaged.</source>
        <translation>This skill's package is damaged.</translation>
    </message>
    <message id="Skills.Toast.Error.InternalError">
        <source>The engine ran into an error while installing.</source>
        <translation>The engine ran into an error while installing.</translation>
    </message>
    <message id="Skills.Toast.Error.UpstreamFailure">
        <source>The skill registry could not be reached.</source>
        <translation>The skill registry could not be reached.</translation>
    </message>
    <message id="Skills.Toast.Error.RegistryOffline">
        <source>The skill registry is offline. Try again later.</source>
        <translation>The skill registry is offline. Try again later.</translation>
    </message>
    <message id="Skills.New.SwitchTemplate.Title">
        <source>Replace what you entered?</source>
        <translation>Replace what you entered?</translation>
    </message>
    <message id="Skills.New.SwitchTemplate.Message">
        <source>Switching the starting point replaces the name, description and prompt you entered.</source>
        <translation>Switching the starting point replaces the name, description and prompt you entered.</translation>
    </message>
    <message id="Skills.New.SwitchTemplate.Confirm">
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message id="Skills.Upload.Conflict.Title">
        <source>A skill with this name exists</source>
        <translation>A skill with this name exists</translation>
    </message>
    <message id="Skills.Upload.Conflict.Message">
        <source>A skill named “%1” is already installed. Overwrite it, or compare the two versions?</source>
        <translation>A skill named “%1” is already installed. Overwrite it, or compare the two versions?</translation>
    </message>
    <message id="Skills.Upload.Conflict.Overwrite">
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message id="Skills.Upload.Conflict.Compare">
        <source>Compare</source>
        <translation>Compare</translation>
    </message>
    <message id="Skills.Upload.Conflict.Cancel">
        <source>Keep the installed one</source>
        <translation>Keep the installed one</translation>
    </message>
    <message id="New Skill">
        <source>New Skill</source>
        <translation>New Skill</translation>
    </message>
    <message id="Pick a starting point — you can customize everything later.">
        <source>Pick a starting point — you can customize everything later.</source>
        <translation>Pick a starting point — you can customize everything later.</translation>
    </message>
    <message id="Start from scratch">
        <source>Start from scratch</source>
        <translation>Start from scratch</translation>
    </message>
    <message id="Drag &amp; drop a ZIP file, or click to browse">
        <source>Drag &amp; drop a ZIP file, or click to browse</source>
        <translation>Drag &amp; drop a ZIP file, or click to browse</translation>
    </message>
    <message id="No consecutive hyphens allowed">
        <source>No consecutive hyphens allowed</source>
        <translation>No consecutive hyphens allowed</translation>
    </message>
    <message id="Lowercase letters, numbers, and hyphens only (cannot end with hyphen)">
        <source>Lowercase letters, numbers, and hyphens only (cannot end with hyphen)</source>
        <translation>Lowercase letters, numbers, and hyphens only (cannot end with hyphen)</translation>
    </message>
    <message id="Skills.Editor.Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="e.g. my-workflow">
        <source>e.g. my-workflow</source>
        <translation>e.g. my-workflow</translation>
    </message>
    <message id="Skills.Editor.Description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="One-line summary of what this skill does">
        <source>One-line summary of what this skill does</source>
        <translation>One-line summary of what this skill does</translation>
    </message>
    <message id="Skills.Editor.Prompt">
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message id="Skills.Editor.Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="Skills.Editor.EditTitleFormat">
        <source>Edit %1</source>
        <translation>Edit %1</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="Session.Share.Action.Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="Conversation.Reply.ComposerPlaceholder">
        <source>Add more context, or just send…</source>
        <translation>Add more context, or just send…</translation>
    </message>
    <message id="Add direction…">
        <source>Add direction…</source>
        <translation>Add direction…</translation>
    </message>
    <message id="Recalling episodic memory">
        <source>Recalling episodic memory</source>
        <translation>Recalling episodic memory</translation>
    </message>
    <message id="running…">
        <source>running…</source>
        <translation>running…</translation>
    </message>
    <message id="denied">
        <source>denied</source>
        <translation>denied</translation>
    </message>
    <message id="%lld/%lld tasks">
        <source>%lld/%lld tasks</source>
        <translation>%lld/%lld tasks</translation>
    </message>
    <message id="Still thinking… (%llds idle)">
        <source>Still thinking… (%llds idle)</source>
        <translation>Still thinking… (%llds idle)</translation>
    </message>
    <message id="Retrying… (attempt %lld)">
        <source>Retrying… (attempt %lld)</source>
        <translation>Retrying… (attempt %lld)</translation>
    </message>
    <message id="Agent stalled — tap Stop if needed">
        <source>Agent stalled — tap Stop if needed</source>
        <translation>Agent stalled — tap Stop if needed</translation>
    </message>
    <message id="Tidying context…">
        <source>Tidying context…</source>
        <translation>Tidying context…</translation>
    </message>
    <message id="Conversation.Branch.Toast">
        <source>New chat created with context</source>
        <translation>New chat created with context</translation>
    </message>
    <message id="Choose a project folder for this session">
        <source>Choose a project folder for this session</source>
        <translation>Choose a project folder for this session</translation>
    </message>
    <message id="Select">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="Composer.ProjectFolder.SetDefaultFolderMissing">
        <source>This folder no longer exists, so it can&apos;t be the agent&apos;s default.</source>
        <translation>This folder no longer exists, so it can&apos;t be the agent&apos;s default.</translation>
    </message>
    <message id="Composer.ProjectFolder.SetDefaultFailed">
        <source>Couldn&apos;t save this folder as the agent&apos;s default.</source>
        <translation>Couldn&apos;t save this folder as the agent&apos;s default.</translation>
    </message>
    <message id="Project folder switched to %1">
        <source>Project folder switched to %1</source>
        <translation>Project folder switched to %1</translation>
    </message>
    <message id="Resources.Toast.ImageCopied">
        <source>Image copied</source>
        <translation>Image copied</translation>
    </message>
    <message id="Resources.Toast.URLCopied">
        <source>Link copied</source>
        <translation>Link copied</translation>
    </message>
    <message id="TaskStatus.NeedsApproval">
        <source>Needs approval</source>
        <translation>Needs approval</translation>
    </message>
    <message id="TaskStatus.NeedsInput">
        <source>Needs input</source>
        <translation>Needs input</translation>
    </message>
    <message id="TaskStatus.Failed">
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message id="TaskStatus.Running">
        <source>Running</source>
        <translation>Running</translation>
    </message>
    <message id="TaskStatus.Queued">
        <source>Queued</source>
        <translation>Queued</translation>
    </message>
    <message id="TaskStatus.ReadyForReview">
        <source>Ready for review</source>
        <translation>Ready for review</translation>
    </message>
    <message id="TaskStatus.Scheduled">
        <source>Scheduled</source>
        <translation>Scheduled</translation>
    </message>
    <message id="TaskStatus.Completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="%@ wants to run:">
        <source>%@ wants to run:</source>
        <translation>%@ wants to run:</translation>
    </message>
    <message id="Allow Once">
        <source>Allow Once</source>
        <translation>Allow Once</translation>
    </message>
    <message id="Always Allow">
        <source>Always Allow</source>
        <translation>Always Allow</translation>
    </message>
    <message id="Deny">
        <source>Deny</source>
        <translation>Deny</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Always Allow &amp; Continue">
        <source>Always Allow &amp; Continue</source>
        <translation>Always Allow &amp; Continue</translation>
    </message>
    <message id="Allow Vantor to use apps on this computer?">
        <source>Allow Vantor to use apps on this computer?</source>
        <translation>Allow Vantor to use apps on this computer?</translation>
    </message>
    <message id="This applies to all agents and automated tasks. Protected apps remain blocked, and consequential actions still require confirmation.">
        <source>This applies to all agents and automated tasks. Protected apps remain blocked, and consequential actions still require confirmation.</source>
        <translation>This applies to all agents and automated tasks. Protected apps remain blocked, and consequential actions still require confirmation.</translation>
    </message>
    <message id="· %@">
        <source>· %1</source>
        <translation>· %1</translation>
    </message>
    <message id="Connecting to server…">
        <source>Connecting to server…</source>
        <translation>Connecting to server…</translation>
    </message>
    <message id="Cannot connect to server">
        <source>Cannot connect to server</source>
        <translation>Cannot connect to server</translation>
    </message>
    <message id="Check your endpoint URL and API key, or verify the server is reachable.">
        <source>Check your endpoint URL and API key, or verify the server is reachable.</source>
        <translation>Check your endpoint URL and API key, or verify the server is reachable.</translation>
    </message>
    <message id="Reconfig">
        <source>Reconfig</source>
        <translation>Reconfig</translation>
    </message>
    <message id="App.Sheet.Continue">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="App.Sheet.Skip">
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message id="App.SetupSheet.Title">
        <source>Server setup</source>
        <translation>Server setup</translation>
    </message>
    <message id="App.SetupSheet.Message">
        <source>Setting the server's address and API key here is not available yet. Continue restarts the engine with its current settings.</source>
        <translation>Setting the server's address and API key here is not available yet. Continue restarts the engine with its current settings.</translation>
    </message>
    <message id="App.PermissionsSheet.Title">
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
    <message id="App.PermissionsSheet.Message">
        <source>Checking the permissions the agents need is not available yet.</source>
        <translation>Checking the permissions the agents need is not available yet.</translation>
    </message>
    <message id="App.BrowserSetupSheet.Title">
        <source>Browser automation</source>
        <translation>Browser automation</translation>
    </message>
    <message id="App.BrowserSetupSheet.Message">
        <source>Setting up browser automation is not available yet.</source>
        <translation>Setting up browser automation is not available yet.</translation>
    </message>
    <message id="App.SignIn.Required">
        <source>Sign in to continue.</source>
        <translation>Sign in to continue.</translation>
    </message>
    <message id="App.WhatsNewSheet.Title">
        <source>What's new</source>
        <translation>What's new</translation>
    </message>
    <message id="App.WhatsNewSheet.Message">
        <source>The notes of this release.</source>
        <translation>The notes of this release.</translation>
    </message>
    <message id="Hide Browser">
        <source>Hide Browser</source>
        <translation>Hide Browser</translation>
    </message>
    <message id="Show Browser">
        <source>Show Browser</source>
        <translation>Show Browser</translation>
    </message>
    <message id="WorkPlan.Title">
        <source>Work plan</source>
        <translation>Work plan</translation>
    </message>
    <message id="WorkPlan.Accessibility.ToggleHint">
        <source>Shows or hides the steps of the plan</source>
        <translation>Shows or hides the steps of the plan</translation>
    </message>
    <message id="WorkPlan.Accessibility.Summary">
        <source>Work plan, %1 of %2 steps complete</source>
        <translation>Work plan, %1 of %2 steps complete</translation>
    </message>
    <message id="WorkPlan.Status.Completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="WorkPlan.Status.InProgress">
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message id="WorkPlan.Status.Pending">
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message id="Scroll to bottom">
        <source>Scroll to bottom</source>
        <translation>Scroll to bottom</translation>
    </message>
    <message id="Resets %1">
        <source>Resets %1</source>
        <translation>Resets %1</translation>
    </message>
    <message id="View Plans">
        <source>View Plans</source>
        <translation>View Plans</translation>
    </message>
    <message id="Credit balance exhausted">
        <source>Credit balance exhausted</source>
        <translation>Credit balance exhausted</translation>
    </message>
    <message id="Purchase credits to continue.">
        <source>Purchase credits to continue.</source>
        <translation>Purchase credits to continue.</translation>
    </message>
    <message id="Buy Credits">
        <source>Buy Credits</source>
        <translation>Buy Credits</translation>
    </message>
    <message id="Chat.Banner.Dismiss">
        <source>Dismiss</source>
        <translation>Dismiss</translation>
    </message>
    <message id="%lld/%lld">
        <source>%lld/%lld</source>
        <translation>%lld/%lld</translation>
    </message>
    <message id="Chat.Search.Previous">
        <source>Previous match</source>
        <translation>Previous match</translation>
    </message>
    <message id="Chat.Search.Next">
        <source>Next match</source>
        <translation>Next match</translation>
    </message>
    <message id="Chat.Search.Dismiss">
        <source>End search</source>
        <translation>End search</translation>
    </message>
    <message id="Configure this agent">
        <source>Configure this agent</source>
        <translation>Configure this agent</translation>
    </message>
    <message id="Session.Share.Button">
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message id="TaskInspector.Title">
        <source>Task Inspector</source>
        <translation>Task Inspector</translation>
    </message>
    <message id="TaskInspector.Toolbar.Toggle.Help">
        <source>Show or hide the task inspector (Ctrl+Shift+R)</source>
        <translation>Show or hide the task inspector (Ctrl+Shift+R)</translation>
    </message>
    <message id="menubar.home">
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message id="menubar.voice.start">
        <source>Start Voice Call</source>
        <translation>Start Voice Call</translation>
    </message>
    <message id="menubar.voice.stop">
        <source>End Voice Call</source>
        <translation>End Voice Call</translation>
    </message>
    <message id="menubar.voice.oncall">
        <source>On call</source>
        <translation>On call</translation>
    </message>
    <message id="meeting.menubar.start">
        <source>Record Meeting</source>
        <translation>Record Meeting</translation>
    </message>
    <message id="meeting.menubar.stop">
        <source>Stop Recording</source>
        <translation>Stop Recording</translation>
    </message>
    <message id="meeting.menubar.finalizing">
        <source>Finishing Recording…</source>
        <translation>Finishing Recording…</translation>
    </message>
    <message id="meeting.menubar.unavailable.capture">
        <source>Meeting Recording Unavailable</source>
        <translation>Meeting Recording Unavailable</translation>
    </message>
    <message id="settings.island.show">
        <source>Show Island</source>
        <translation>Show Island</translation>
    </message>
    <message id="settings.island.display">
        <source>Island display</source>
        <translation>Island display</translation>
    </message>
    <message id="settings.island.display.auto">
        <source>Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message id="settings.island.sounds">
        <source>Island sounds</source>
        <translation>Island sounds</translation>
    </message>
    <message id="settings.island.hideCompletionNotifications">
        <source>Hide completion notifications while the island is shown</source>
        <translation>Hide completion notifications while the island is shown</translation>
    </message>
    <message id="Quick panel hotkey:">
        <source>Quick panel hotkey:</source>
        <translation>Quick panel hotkey:</translation>
    </message>
    <message id="Restart to update">
        <source>Restart to update</source>
        <translation>Restart to update</translation>
    </message>
    <message id="Vantor Engine is running">
        <source>Vantor Engine is running</source>
        <translation>Vantor Engine is running</translation>
    </message>
    <message id="Vantor Engine starting…">
        <source>Vantor Engine starting…</source>
        <translation>Vantor Engine starting…</translation>
    </message>
    <message id="menubar.version">
        <source>v%1</source>
        <translation>v%1</translation>
    </message>
    <message id="Home.Title">
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message id="MemoryAtlas.Title">
        <source>Memory Atlas</source>
        <translation>Memory Atlas</translation>
    </message>
    <message id="Projects.Title">
        <source>Projects</source>
        <translation>Projects</translation>
    </message>
    <message id="CommandPalette.NewTask.Subtitle">
        <source>Start a new task with an agent</source>
        <translation>Start a new task with an agent</translation>
    </message>
    <message id="CommandPalette.Home.Subtitle">
        <source>Go to the home page</source>
        <translation>Go to the home page</translation>
    </message>
    <message id="CommandPalette.Tasks.Subtitle">
        <source>Show your tasks</source>
        <translation>Show your tasks</translation>
    </message>
    <message id="CommandPalette.Schedules.Subtitle">
        <source>Manage scheduled tasks</source>
        <translation>Manage scheduled tasks</translation>
    </message>
    <message id="CommandPalette.Projects.Subtitle">
        <source>Browse your projects</source>
        <translation>Browse your projects</translation>
    </message>
    <message id="CommandPalette.Artifacts.Subtitle">
        <source>Files your agents published</source>
        <translation>Files your agents published</translation>
    </message>
    <message id="CommandPalette.MemoryAtlas.Subtitle">
        <source>Explore what your agents remember</source>
        <translation>Explore what your agents remember</translation>
    </message>
    <message id="CommandPalette.Customize.Subtitle">
        <source>Agents, skills and connectors</source>
        <translation>Agents, skills and connectors</translation>
    </message>
    <message id="CommandPalette.Settings.Subtitle">
        <source>Open the settings</source>
        <translation>Open the settings</translation>
    </message>
    <message id="CommandPalette.SearchTasks.Format">
        <source>Search tasks for “%1”</source>
        <translation>Search tasks for “%1”</translation>
    </message>
    <message id="CommandPalette.SearchTasks.Subtitle">
        <source>Find tasks whose messages contain this text</source>
        <translation>Find tasks whose messages contain this text</translation>
    </message>
    <message id="Shell.MeetingLink.Title">
        <source>Start a meeting recording?</source>
        <translation>Start a meeting recording?</translation>
    </message>
    <message id="Shell.MeetingLink.Message">
        <source>A link asked to start recording a meeting.</source>
        <translation>A link asked to start recording a meeting.</translation>
    </message>
    <message id="Sessions.DraftTag">
        <source>Draft</source>
        <translation>Draft</translation>
    </message>
    <message id="Sessions.ScheduledTag">
        <source>Scheduled</source>
        <translation>Scheduled</translation>
    </message>
    <message id="Sessions.Pin">
        <source>Pin</source>
        <translation>Pin</translation>
    </message>
    <message id="Sessions.Unpin">
        <source>Unpin</source>
        <translation>Unpin</translation>
    </message>
    <message id="Sessions.Favorite">
        <source>Favorite</source>
        <translation>Favorite</translation>
    </message>
    <message id="Sessions.Unfavorite">
        <source>Remove from Favorites</source>
        <translation>Remove from Favorites</translation>
    </message>
    <message id="Sessions.Rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="Sessions.Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="Projects.Session.Move">
        <source>Move to Project…</source>
        <translation>Move to Project…</translation>
    </message>
    <message id="Sidebar.Project.Pin">
        <source>Pin Folder</source>
        <translation>Pin Folder</translation>
    </message>
    <message id="Sidebar.Project.Unpin">
        <source>Unpin Folder</source>
        <translation>Unpin Folder</translation>
    </message>
    <message id="Sidebar.Project.NewSession">
        <source>New Session Here</source>
        <translation>New Session Here</translation>
    </message>
    <message id="Sidebar.Project.ShowInFinder">
        <source>Show in File Manager</source>
        <translation>Show in File Manager</translation>
    </message>
    <message id="Sidebar.QuickSwitch.Badge.%lld">
        <source>Quick switch %lld</source>
        <translation>Quick switch %lld</translation>
    </message>
    <message id="Meetings">
        <source>Meetings</source>
        <translation>Meetings</translation>
    </message>
    <message id="Customize">
        <source>Customize</source>
        <translation>Customize</translation>
    </message>
    <message id="Agents">
        <source>Agents</source>
        <translation>Agents</translation>
    </message>
    <message id="Artifacts">
        <source>Artifacts</source>
        <translation>Artifacts</translation>
    </message>
    <message id="Skills">
        <source>Skills</source>
        <translation>Skills</translation>
    </message>
    <message id="Schedules">
        <source>Schedules</source>
        <translation>Schedules</translation>
    </message>
    <message id="Connectors">
        <source>Connectors</source>
        <translation>Connectors</translation>
    </message>
    <message id="Browser">
        <source>Browser</source>
        <translation>Browser</translation>
    </message>
    <message id="MCP Servers">
        <source>MCP Servers</source>
        <translation>MCP Servers</translation>
    </message>
    <message id="General">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="Advanced">
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message id="Permissions">
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
    <message id="Plans &amp; Billing">
        <source>Plans &amp; Billing</source>
        <translation>Plans &amp; Billing</translation>
    </message>
    <message id="Voice">
        <source>Voice</source>
        <translation>Voice</translation>
    </message>
    <message id="Meeting settings">
        <source>Meeting settings</source>
        <translation>Meeting settings</translation>
    </message>
    <message id="Remote Control">
        <source>Remote Control</source>
        <translation>Remote Control</translation>
    </message>
    <message id="Task">
        <source>Task</source>
        <translation>Task</translation>
    </message>
    <message id="Search">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="Action">
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message id="Create">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="Start or review meeting notes">
        <source>Start or review meeting notes</source>
        <translation>Start or review meeting notes</translation>
    </message>
    <message id="Search tasks, agents, and actions…">
        <source>Search tasks, agents, and actions…</source>
        <translation>Search tasks, agents, and actions…</translation>
    </message>
    <message id="No results">
        <source>No results</source>
        <translation>No results</translation>
    </message>
    <message id="Account">
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message id="Sign Out">
        <source>Sign Out</source>
        <translation>Sign Out</translation>
    </message>
    <message id="Edit display name">
        <source>Edit display name</source>
        <translation>Edit display name</translation>
    </message>
    <message id="Sign out of Vantor Dadeziz?">
        <source>Sign out of Vantor Dadeziz?</source>
        <translation>Sign out of Vantor Dadeziz?</translation>
    </message>
    <message id="You will need to sign in again to use the app.">
        <source>You will need to sign in again to use the app.</source>
        <translation>You will need to sign in again to use the app.</translation>
    </message>
    <message id="Settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="Get Help">
        <source>Get Help</source>
        <translation>Get Help</translation>
    </message>
    <message id="What's New">
        <source>What's New</source>
        <translation>What's New</translation>
    </message>
    <message id="View plans">
        <source>View plans</source>
        <translation>View plans</translation>
    </message>
    <message id="Log out">
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="Unsaved Changes">
        <source>Unsaved Changes</source>
        <translation>Unsaved Changes</translation>
    </message>
    <message id="You have unsaved changes. Discard them?">
        <source>You have unsaved changes. Discard them?</source>
        <translation>You have unsaved changes. Discard them?</translation>
    </message>
    <message id="Discard">
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message id="Start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="Watching your entire home directory is not recommended">
        <source>Watching your entire home directory is not recommended</source>
        <translation>Watching your entire home directory is not recommended</translation>
    </message>
    <message id="Watching the root filesystem is not recommended">
        <source>Watching the root filesystem is not recommended</source>
        <translation>Watching the root filesystem is not recommended</translation>
    </message>
    <message id="This folder may contain many projects — point to a specific project instead">
        <source>This folder may contain many projects — point to a specific project instead</source>
        <translation>This folder may contain many projects — point to a specific project instead</translation>
    </message>
    <message id="Auth.SignIn.Title">
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message id="Auth.SignUp.Email">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="Auth.SignUp.Password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="Auth.SignIn.Forgot">
        <source>Forgot password?</source>
        <translation>Forgot password?</translation>
    </message>
    <message id="Auth.SignIn.CapsLockOn">
        <source>Caps Lock is on</source>
        <translation>Caps Lock is on</translation>
    </message>
    <message id="Auth.SignIn.Error.BadCredentials">
        <source>Incorrect email or password.</source>
        <translation>Incorrect email or password.</translation>
    </message>
    <message id="Auth.SignIn.Submit">
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message id="Auth.SignIn.NoAccount">
        <source>Don't have an account? Sign up</source>
        <translation>Don't have an account? Sign up</translation>
    </message>
    <message id="Auth.SignIn.EmailPlaceholder">
        <source>you@example.com</source>
        <translation>you@example.com</translation>
    </message>
    <message id="Auth.Error.RateLimit">
        <source>Too many attempts. Please wait a moment and try again.</source>
        <translation>Too many attempts. Please wait a moment and try again.</translation>
    </message>
    <message id="Auth.Error.Network">
        <source>Cannot reach the local engine. Check that it is running and try again.</source>
        <translation>Cannot reach the local engine. Check that it is running and try again.</translation>
    </message>
    <message id="Auth.Error.Server">
        <source>The server had a problem. Please try again later.</source>
        <translation>The server had a problem. Please try again later.</translation>
    </message>
    <message id="Auth.Error.KeychainOrBootstrap">
        <source>Your account key could not be stored or prepared. Please try again.</source>
        <translation>Your account key could not be stored or prepared. Please try again.</translation>
    </message>
    <message id="Auth.Error.Generic">
        <source>Something went wrong. Please try again.</source>
        <translation>Something went wrong. Please try again.</translation>
    </message>
    <message id="Auth.Forgot.Title">
        <source>Reset your password</source>
        <translation>Reset your password</translation>
    </message>
    <message id="Auth.Forgot.Body">
        <source>Enter the email address of your account and we will send you a link to reset your password.</source>
        <translation>Enter the email address of your account and we will send you a link to reset your password.</translation>
    </message>
    <message id="Auth.Forgot.Submit">
        <source>Send reset link</source>
        <translation>Send reset link</translation>
    </message>
    <message id="Auth.Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="Auth.Loading.SigningIn">
        <source>Signing in…</source>
        <translation>Signing in…</translation>
    </message>
    <message id="Auth.Loading.BootstrappingKey">
        <source>Preparing your account…</source>
        <translation>Preparing your account…</translation>
    </message>
    <message id="Vantor Dadeziz">
        <source>Vantor Dadeziz</source>
        <translation>Vantor Dadeziz</translation>
    </message>
    <message id="Auth.Welcome.Subtitle">
        <source>Your agents, on your desktop</source>
        <translation>Your agents, on your desktop</translation>
    </message>
    <message id="Auth.Welcome.SignInGoogle">
        <source>Continue with Google</source>
        <translation>Continue with Google</translation>
    </message>
    <message id="Auth.Welcome.SignInEmail">
        <source>Sign in with email</source>
        <translation>Sign in with email</translation>
    </message>
    <message id="Auth.Welcome.CreateAccount">
        <source>Create an account</source>
        <translation>Create an account</translation>
    </message>
    <message id="Auth.Welcome.TermsOfService">
        <source>By continuing, you agree to the Terms of Service and the Privacy Policy.</source>
        <translation>By continuing, you agree to the Terms of Service and the Privacy Policy.</translation>
    </message>
    <message id="Waiting for authentication…">
        <source>Waiting for authentication…</source>
        <translation>Waiting for authentication…</translation>
    </message>
    <message id="Sign in to get started">
        <source>Sign in to get started</source>
        <translation>Sign in to get started</translation>
    </message>
    <message id="Sign in with Google">
        <source>Sign in with Google</source>
        <translation>Sign in with Google</translation>
    </message>
    <message id="By signing in, you agree to the Terms of Service">
        <source>By signing in, you agree to the Terms of Service</source>
        <translation>By signing in, you agree to the Terms of Service</translation>
    </message>
    <message id="Auth.SignUp.Title">
        <source>Create your account</source>
        <translation>Create your account</translation>
    </message>
    <message id="Auth.SignUp.FullName">
        <source>Full name</source>
        <translation>Full name</translation>
    </message>
    <message id="Auth.SignUp.PasswordConfirm">
        <source>Confirm password</source>
        <translation>Confirm password</translation>
    </message>
    <message id="Auth.SignUp.ShowPassword">
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message id="Auth.SignUp.HidePassword">
        <source>Hide password</source>
        <translation>Hide password</translation>
    </message>
    <message id="Auth.SignUp.Error.WeakPassword">
        <source>This password is too weak.</source>
        <translation>This password is too weak.</translation>
    </message>
    <message id="Auth.SignUp.PasswordMismatch">
        <source>The passwords do not match.</source>
        <translation>The passwords do not match.</translation>
    </message>
    <message id="Auth.SignUp.Submit">
        <source>Create account</source>
        <translation>Create account</translation>
    </message>
    <message id="Auth.SignIn.NoAccount.HaveAccount">
        <source>Already have an account? Sign in</source>
        <translation>Already have an account? Sign in</translation>
    </message>
    <message id="Auth.SignUp.Error.EmailTaken">
        <source>This email is already registered.</source>
        <translation>This email is already registered.</translation>
    </message>
    <message id="Auth.SignUp.GoToSignIn">
        <source>Sign in instead</source>
        <translation>Sign in instead</translation>
    </message>
    <message id="Auth.SignUp.Error.InvalidEmail">
        <source>Enter a valid email address.</source>
        <translation>Enter a valid email address.</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.Hint">
        <source>At least 8 characters, with a letter and a number or symbol.</source>
        <translation>At least 8 characters, with a letter and a number or symbol.</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.TooShort">
        <source>Too short: use at least 8 characters.</source>
        <translation>Too short: use at least 8 characters.</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.MissingLetter">
        <source>Add at least one letter.</source>
        <translation>Add at least one letter.</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.MissingDigit">
        <source>Add a number or a symbol.</source>
        <translation>Add a number or a symbol.</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.OK">
        <source>Good password.</source>
        <translation>Good password.</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.Strong">
        <source>Strong password.</source>
        <translation>Strong password.</translation>
    </message>
    <message id="Auth.CheckEmail.Verify.Title">
        <source>Check your email</source>
        <translation>Check your email</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Title">
        <source>Check your email</source>
        <translation>Check your email</translation>
    </message>
    <message id="Auth.CheckEmail.Verify.Body">
        <source>We sent a confirmation link to %1. Open it to activate your account.</source>
        <translation>We sent a confirmation link to %1. Open it to activate your account.</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Body">
        <source>We sent a password reset link to %1. Follow it to choose a new password.</source>
        <translation>We sent a password reset link to %1. Follow it to choose a new password.</translation>
    </message>
    <message id="Auth.CheckEmail.Verify.Expiry">
        <source>The link expires in 24 hours.</source>
        <translation>The link expires in 24 hours.</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Expiry">
        <source>The link expires in 1 hour.</source>
        <translation>The link expires in 1 hour.</translation>
    </message>
    <message id="Auth.OpenMailApp">
        <source>Open mail app</source>
        <translation>Open mail app</translation>
    </message>
    <message id="Auth.CheckEmail.Resend.Button">
        <source>Resend email</source>
        <translation>Resend email</translation>
    </message>
    <message id="Auth.CheckEmail.Resend.Cooldown">
        <source>Resend in %1 s</source>
        <translation>Resend in %1 s</translation>
    </message>
    <message id="Auth.CheckEmail.Resend.Toast">
        <source>Verification email sent again.</source>
        <translation>Verification email sent again.</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Continue">
        <source>Continue to sign in</source>
        <translation>Continue to sign in</translation>
    </message>
    <message id="Auth.CheckEmail.VerifiedQuestion">
        <source>Already confirmed?</source>
        <translation>Already confirmed?</translation>
    </message>
    <message id="Auth.CheckEmail.ContinueVerify">
        <source>I&apos;ve confirmed, sign in</source>
        <translation>I&apos;ve confirmed, sign in</translation>
    </message>
    <message id="Channel.All">
        <source>All channels</source>
        <translation>All channels</translation>
    </message>
    <message id="Channel.Favorites">
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="Channel.Scheduled">
        <source>Scheduled</source>
        <translation>Scheduled</translation>
    </message>
    <message id="Channel.Direct">
        <source>Direct</source>
        <translation>Direct</translation>
    </message>
    <message id="Channel.Other">
        <source>Other channels</source>
        <translation>Other channels</translation>
    </message>
    <message id="Sessions.PinnedToast">
        <source>Task pinned</source>
        <translation>Task pinned</translation>
    </message>
    <message id="Sessions.UnpinnedToast">
        <source>Task unpinned</source>
        <translation>Task unpinned</translation>
    </message>
    <message id="Sessions.FavoritedToast">
        <source>Added to favorites</source>
        <translation>Added to favorites</translation>
    </message>
    <message id="Sessions.UnfavoritedToast">
        <source>Removed from favorites</source>
        <translation>Removed from favorites</translation>
    </message>
    <message id="Delete Task">
        <source>Delete Task</source>
        <translation>Delete Task</translation>
    </message>
    <message id="This task and its activity history will be permanently deleted.">
        <source>This task and its activity history will be permanently deleted.</source>
        <translation>This task and its activity history will be permanently deleted.</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="Tasks.Group.Pinned.%lld">
        <source>Pinned (%lld)</source>
        <translation>Pinned (%lld)</translation>
    </message>
    <message id="Tasks.Group.Active.%lld">
        <source>Active (%lld)</source>
        <translation>Active (%lld)</translation>
    </message>
    <message id="Tasks.Group.Recent">
        <source>Recent</source>
        <translation>Recent</translation>
    </message>
    <message id="Sessions.ShowMore">
        <source>Show more</source>
        <translation>Show more</translation>
    </message>
    <message id="Sessions.LoadingMore">
        <source>Loading…</source>
        <translation>Loading…</translation>
    </message>
    <message id="Sessions.LoadEarlier">
        <source>Load earlier tasks</source>
        <translation>Load earlier tasks</translation>
    </message>
    <message id="Sidebar.MoveSheet.Placeholder">
        <source>Moving “%1” to a project is not available yet.</source>
        <translation>Moving “%1” to a project is not available yet.</translation>
    </message>
    <message id="Search tasks">
        <source>Search tasks</source>
        <translation>Search tasks</translation>
    </message>
    <message id="Search Results">
        <source>Search Results</source>
        <translation>Search Results</translation>
    </message>
    <message id="No results found">
        <source>No results found</source>
        <translation>No results found</translation>
    </message>
    <message id="Sidebar.OrganizeAndFilter">
        <source>Organize and filter</source>
        <translation>Organize and filter</translation>
    </message>
    <message id="Sidebar.Organize">
        <source>Organize</source>
        <translation>Organize</translation>
    </message>
    <message id="Sidebar.Organize.ByProject">
        <source>By project</source>
        <translation>By project</translation>
    </message>
    <message id="Sidebar.Organize.ByFolder">
        <source>By folder</source>
        <translation>By folder</translation>
    </message>
    <message id="Sidebar.Organize.ByDate">
        <source>By date</source>
        <translation>By date</translation>
    </message>
    <message id="Sidebar.Organize.SingleList">
        <source>Single list</source>
        <translation>Single list</translation>
    </message>
    <message id="Sidebar.Filter">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="Sidebar.Filter.Project">
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message id="Sidebar.Filter.AllProjects">
        <source>All projects</source>
        <translation>All projects</translation>
    </message>
    <message id="Sidebar.Filter.Status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="Sidebar.Status.All">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="Sidebar.Status.NeedsAttention">
        <source>Needs attention</source>
        <translation>Needs attention</translation>
    </message>
    <message id="Sidebar.Status.InProgress">
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message id="Sidebar.Status.Completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="Sidebar.Filter.Source">
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message id="Sidebar.Sort">
        <source>Sort</source>
        <translation>Sort</translation>
    </message>
    <message id="Sidebar.Sort.Recent">
        <source>Recent</source>
        <translation>Recent</translation>
    </message>
    <message id="Sidebar.ClearFilters">
        <source>Clear filters</source>
        <translation>Clear filters</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.MissingOnSave">
        <source>The default working folder no longer exists. Choose another folder or clear it, then save again.</source>
        <translation>The default working folder no longer exists. Choose another folder or clear it, then save again.</translation>
    </message>
    <message id="ResponseDetail.SaveRejected">
        <source>The engine did not keep the chosen response detail. Update Orlo and restart.</source>
        <translation>The engine did not keep the chosen response detail. Update Orlo and restart.</translation>
    </message>
    <message id="Daemon doesn&apos;t support model tier yet. Update Orlo and restart.">
        <source>Daemon doesn&apos;t support model tier yet. Update Orlo and restart.</source>
        <translation>Daemon doesn&apos;t support model tier yet. Update Orlo and restart.</translation>
    </message>
    <message id="Avatar upload needs a cloud connection">
        <source>Avatar upload needs a cloud connection</source>
        <translation>Avatar upload needs a cloud connection</translation>
    </message>
    <message id="Failed to write HEARTBEAT.md: ">
        <source>Failed to write HEARTBEAT.md: </source>
        <translation>Failed to write HEARTBEAT.md: </translation>
    </message>
    <message id="All watch paths must be non-empty">
        <source>All watch paths must be non-empty</source>
        <translation>All watch paths must be non-empty</translation>
    </message>
    <message id="Interval is required">
        <source>Interval is required</source>
        <translation>Interval is required</translation>
    </message>
    <message id="Format: HH:MM-HH:MM (24h)">
        <source>Format: HH:MM-HH:MM (24h)</source>
        <translation>Format: HH:MM-HH:MM (24h)</translation>
    </message>
    <message id="Sidebar.More">
        <source>More</source>
        <translation>More</translation>
    </message>
    <message id="Sidebar.More.LockedHelp">
        <source>More stays open while one of its sections is shown</source>
        <translation>More stays open while one of its sections is shown</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="Dashboard.VoicePill.End">
        <source>End call</source>
        <translation>End call</translation>
    </message>
    <message id="Dashboard.VoicePill.Ending">
        <source>Ending…</source>
        <translation>Ending…</translation>
    </message>
    <message id="Dashboard.VoicePill.Connecting">
        <source>Connecting…</source>
        <translation>Connecting…</translation>
    </message>
    <message id="Dashboard.VoicePill.MicOff">
        <source>On call · Mic off</source>
        <translation>On call · Mic off</translation>
    </message>
    <message id="Dashboard.VoicePill.Listening">
        <source>On call · Listening</source>
        <translation>On call · Listening</translation>
    </message>
    <message id="Dashboard.VoicePill.Speaking">
        <source>On call · Responding</source>
        <translation>On call · Responding</translation>
    </message>
    <message id="Dashboard.VoicePill.Thinking">
        <source>On call · Thinking</source>
        <translation>On call · Thinking</translation>
    </message>
    <message id="zop.micoff.row.oncall">
        <source>Voice call active</source>
        <translation>Voice call active</translation>
    </message>
    <message id="zop.micoff.badge">
        <source>Microphone off</source>
        <translation>Microphone off</translation>
    </message>
    <message id="zop.micpause.a11y">
        <source>Microphone paused while Vantor speaks</source>
        <translation>Microphone paused while Vantor speaks</translation>
    </message>
    <message id="Voice.CallCTA.Talk">
        <source>Talk to %1</source>
        <translation>Talk to %1</translation>
    </message>
    <message id="zop.gesture.doubletap.left">
        <source>Double-tap left Alt</source>
        <translation>Double-tap left Alt</translation>
    </message>
    <message id="zop.gesture.doubletap.right">
        <source>Double-tap right Alt</source>
        <translation>Double-tap right Alt</translation>
    </message>
    <message id="zop.trigger.mode.doubleTapLeft">
        <source>Double-tap Left Alt</source>
        <translation>Double-tap Left Alt</translation>
    </message>
    <message id="zop.trigger.mode.doubleTapRight">
        <source>Double-tap Right Alt</source>
        <translation>Double-tap Right Alt</translation>
    </message>
    <message id="zop.trigger.mode.custom">
        <source>Custom Shortcut</source>
        <translation>Custom Shortcut</translation>
    </message>
    <message id="zop.trigger.mode.off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="zop.config.apply.restart_failed">
        <source>Vantor voice settings were saved, but the engine could not restart.</source>
        <translation>Vantor voice settings were saved, but the engine could not restart.</translation>
    </message>
    <message id="System">
        <source>System</source>
        <translation>System</translation>
    </message>
    <message id="Light">
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message id="Dark">
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message id="Appearance">
        <source>Appearance</source>
        <translation>Appearance</translation>
    </message>
    <message id="App &amp; Interaction">
        <source>App &amp; Interaction</source>
        <translation>App &amp; Interaction</translation>
    </message>
    <message id="Theme">
        <source>Theme</source>
        <translation>Theme</translation>
    </message>
    <message id="Color Style">
        <source>Color Style</source>
        <translation>Color Style</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="System Default">
        <source>System Default</source>
        <translation>System Default</translation>
    </message>
    <message id="English">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="日本語">
        <source>日本語</source>
        <translation>日本語</translation>
    </message>
    <message id="简体中文">
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message id="Restart Required">
        <source>Restart Required</source>
        <translation>Restart Required</translation>
    </message>
    <message id="The app needs to restart for the language change to take effect.">
        <source>The app needs to restart for the language change to take effect.</source>
        <translation>The app needs to restart for the language change to take effect.</translation>
    </message>
    <message id="OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="Type Shortcut">
        <source>Type Shortcut</source>
        <translation>Type Shortcut</translation>
    </message>
    <message id="Record Shortcut">
        <source>Record Shortcut</source>
        <translation>Record Shortcut</translation>
    </message>
    <message id="Clear Shortcut">
        <source>Clear Shortcut</source>
        <translation>Clear Shortcut</translation>
    </message>
    <message id="Enable Episodic Memory">
        <source>Enable Episodic Memory</source>
        <translation>Enable Episodic Memory</translation>
    </message>
    <message id="Vantor will:">
        <source>Vantor will:</source>
        <translation>Vantor will:</translation>
    </message>
    <message id="Download a ~440 MB memory engine">
        <source>Download a ~440 MB memory engine</source>
        <translation>Download a ~440 MB memory engine</translation>
    </message>
    <message id="Analyze and remember important facts from your conversation while you sleep">
        <source>Analyze and remember important facts from your conversation while you sleep</source>
        <translation>Analyze and remember important facts from your conversation while you sleep</translation>
    </message>
    <message id="Train your private memory model in the cloud, serve it back on your Mac">
        <source>Train your private memory model in the cloud, serve it back on this computer</source>
        <translation>Train your private memory model in the cloud, serve it back on this computer</translation>
    </message>
    <message id="Training the model doesn&apos;t use any of your tokens">
        <source>Training the model doesn&apos;t use any of your tokens</source>
        <translation>Training the model doesn&apos;t use any of your tokens</translation>
    </message>
    <message id="•">
        <source>•</source>
        <translation>•</translation>
    </message>
    <message id="Stored at ~/Library/Application Support/run.morvane.quillmar/. Disable anytime in Settings.">
        <source>Stored at %1. Disable anytime in Settings.</source>
        <translation>Stored at %1. Disable anytime in Settings.</translation>
    </message>
    <message id="Enable &amp; Download">
        <source>Enable &amp; Download</source>
        <translation>Enable &amp; Download</translation>
    </message>
    <message id="Intelligence">
        <source>Intelligence</source>
        <translation>Intelligence</translation>
    </message>
    <message id="Episodic Memory">
        <source>Episodic Memory</source>
        <translation>Episodic Memory</translation>
    </message>
    <message id="Every conversation is an episode Vantor learns from. It remembers the people, projects, and decisions that matter to you — and brings that context forward to give you sharper, more personal responses.">
        <source>Every conversation is an episode Vantor learns from. It remembers the people, projects, and decisions that matter to you — and brings that context forward to give you sharper, more personal responses.</source>
        <translation>Every conversation is an episode Vantor learns from. It remembers the people, projects, and decisions that matter to you — and brings that context forward to give you sharper, more personal responses.</translation>
    </message>
    <message id="Installation failed: ">
        <source>Installation failed: </source>
        <translation>Installation failed: </translation>
    </message>
    <message id="Dismiss">
        <source>Dismiss</source>
        <translation>Dismiss</translation>
    </message>
    <message id="Memory engine needs reinstall">
        <source>Memory engine needs reinstall</source>
        <translation>Memory engine needs reinstall</translation>
    </message>
    <message id="Reinstall">
        <source>Reinstall</source>
        <translation>Reinstall</translation>
    </message>
    <message id="Restart engine to apply">
        <source>Restart engine to apply</source>
        <translation>Restart engine to apply</translation>
    </message>
    <message id="Restart Engine">
        <source>Restart Engine</source>
        <translation>Restart Engine</translation>
    </message>
    <message id="Next-Prompt Suggestion">
        <source>Next-Prompt Suggestion</source>
        <translation>Next-Prompt Suggestion</translation>
    </message>
    <message id="Predicts what you might want to ask next after each reply. Press → or Tab to accept the suggestion.">
        <source>Predicts what you might want to ask next after each reply. Press → or Tab to accept the suggestion.</source>
        <translation>Predicts what you might want to ask next after each reply. Press → or Tab to accept the suggestion.</translation>
    </message>
    <message id="Quit and relaunch Vantor Dadeziz to apply this change.">
        <source>Quit and relaunch Vantor Dadeziz to apply this change.</source>
        <translation>Quit and relaunch Vantor Dadeziz to apply this change.</translation>
    </message>
    <message id="ClaudeMigrate.Settings.Title">
        <source>Import from Claude Code</source>
        <translation>Import from Claude Code</translation>
    </message>
    <message id="ClaudeMigrate.Settings.Detail">
        <source>Bring your Claude Code instructions, skills and MCP servers into Vantor.</source>
        <translation>Bring your Claude Code instructions, skills and MCP servers into Vantor.</translation>
    </message>
    <message id="ClaudeMigrate.Settings.Action">
        <source>Import…</source>
        <translation>Import…</translation>
    </message>
    <message id="Prevent computer from sleeping while Vantor is running">
        <source>Prevent computer from sleeping while Vantor is running</source>
        <translation>Prevent computer from sleeping while Vantor is running</translation>
    </message>
    <message id="Keeps the system awake so long-running tasks aren&apos;t interrupted. Does not keep the display on; lid-close and manual Sleep still apply.">
        <source>Keeps the system awake so long-running tasks aren&apos;t interrupted. Does not keep the display on; lid-close and manual Sleep still apply.</source>
        <translation>Keeps the system awake so long-running tasks aren&apos;t interrupted. Does not keep the display on; lid-close and manual Sleep still apply.</translation>
    </message>
    <message id="Not installed">
        <source>Not installed</source>
        <translation>Not installed</translation>
    </message>
    <message id="v%1">
        <source>v%1</source>
        <translation>v%1</translation>
    </message>
    <message id="Download updates automatically">
        <source>Download updates automatically</source>
        <translation>Download updates automatically</translation>
    </message>
    <message id="Check for Updates Now">
        <source>Check for Updates Now</source>
        <translation>Check for Updates Now</translation>
    </message>
    <message id="Vantor engine is open source">
        <source>Vantor engine is open source</source>
        <translation>Vantor engine is open source</translation>
    </message>
    <message id="Downloading Episodic Memory… %1%">
        <source>Downloading Episodic Memory… %1%</source>
        <translation>Downloading Episodic Memory… %1%</translation>
    </message>
    <message id="Downloading Episodic Memory…">
        <source>Downloading Episodic Memory…</source>
        <translation>Downloading Episodic Memory…</translation>
    </message>
    <message id="Verifying download…">
        <source>Verifying download…</source>
        <translation>Verifying download…</translation>
    </message>
    <message id="Preparing installation…">
        <source>Preparing installation…</source>
        <translation>Preparing installation…</translation>
    </message>
    <message id="Installing Episodic Memory…">
        <source>Installing Episodic Memory…</source>
        <translation>Installing Episodic Memory…</translation>
    </message>
    <message id="Finalizing…">
        <source>Finalizing…</source>
        <translation>Finalizing…</translation>
    </message>
    <message id="Installed">
        <source>Installed</source>
        <translation>Installed</translation>
    </message>
    <message id="Your local memory engine is out of date and can&apos;t read the current data. Reinstall to fix.">
        <source>Your local memory engine is out of date and can&apos;t read the current data. Reinstall to fix.</source>
        <translation>Your local memory engine is out of date and can&apos;t read the current data. Reinstall to fix.</translation>
    </message>
    <message id="Episodic Memory requires Apple Silicon.">
        <source>Episodic Memory needs a 64-bit x86 or ARM processor.</source>
        <translation>Episodic Memory needs a 64-bit x86 or ARM processor.</translation>
    </message>
    <message id="Episodic Memory turned off — Apple Silicon only">
        <source>Episodic Memory turned off — not supported on this processor</source>
        <translation>Episodic Memory turned off — not supported on this processor</translation>
    </message>
    <message id="meeting.start.blocked.zop_call_active">
        <source>A voice call is in progress. End the call before recording a meeting.</source>
        <translation>A voice call is in progress. End the call before recording a meeting.</translation>
    </message>
    <message id="meeting.start.blocked.zop_audio_unavailable">
        <source>Voice audio could not be made safe for meeting recording.</source>
        <translation>Voice audio could not be made safe for meeting recording.</translation>
    </message>
    <message id="Voice.CallTarget.DefaultName">
        <source>Default Agent</source>
        <translation>Default Agent</translation>
    </message>
    <message id="无法获取登录配置,请稍后重试">
        <source>The sign-in configuration could not be fetched. Please try again later.</source>
        <translation>The sign-in configuration could not be fetched. Please try again later.</translation>
    </message>
    <message id="Failed to update profile">
        <source>Failed to update profile</source>
        <translation>Failed to update profile</translation>
    </message>
    <message id="Name cannot be empty">
        <source>Name cannot be empty</source>
        <translation>Name cannot be empty</translation>
    </message>
    <message id="Not signed in">
        <source>Not signed in</source>
        <translation>Not signed in</translation>
    </message>
    <message id="Saving…">
        <source>Saving…</source>
        <translation>Saving…</translation>
    </message>
    <message id="Agent saved">
        <source>Agent saved</source>
        <translation>Agent saved</translation>
    </message>
    <message id="General Agent">
        <source>General Agent</source>
        <translation>General Agent</translation>
    </message>
    <message id="Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="Agent name">
        <source>Agent name</source>
        <translation>Agent name</translation>
    </message>
    <message id="System Prompt">
        <source>System Prompt</source>
        <translation>System Prompt</translation>
    </message>
    <message id="Memory">
        <source>Memory</source>
        <translation>Memory</translation>
    </message>
    <message id="Tell me “remember…” in chat and it'll be saved here.">
        <source>Tell me “remember…” in chat and it'll be saved here.</source>
        <translation>Tell me “remember…” in chat and it'll be saved here.</translation>
    </message>
    <message id="Named agents like `explorer` and `reviewer` have their own memory files edited in the Agents page.">
        <source>Named agents like `explorer` and `reviewer` have their own memory files edited in the Agents page.</source>
        <translation>Named agents like `explorer` and `reviewer` have their own memory files edited in the Agents page.</translation>
    </message>
    <message id="Change…">
        <source>Change…</source>
        <translation>Change…</translation>
    </message>
    <message id="Clear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="Choose…">
        <source>Choose…</source>
        <translation>Choose…</translation>
    </message>
    <message id="Advanced Settings">
        <source>Advanced Settings</source>
        <translation>Advanced Settings</translation>
    </message>
    <message id="Override tools and permissions">
        <source>Override tools and permissions</source>
        <translation>Override tools and permissions</translation>
    </message>
    <message id="Model">
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message id="Reply language">
        <source>Reply language</source>
        <translation>Reply language</translation>
    </message>
    <message id="Tools">
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message id="Tool Approval">
        <source>Tool Approval</source>
        <translation>Tool Approval</translation>
    </message>
    <message id="Commands">
        <source>Commands</source>
        <translation>Commands</translation>
    </message>
    <message id="Watch Paths">
        <source>Watch Paths</source>
        <translation>Watch Paths</translation>
    </message>
    <message id="Heartbeat">
        <source>Heartbeat</source>
        <translation>Heartbeat</translation>
    </message>
    <message id="Delete Agent">
        <source>Delete Agent</source>
        <translation>Delete Agent</translation>
    </message>
    <message id="Global Defaults">
        <source>Global Defaults</source>
        <translation>Global Defaults</translation>
    </message>
    <message id="Instructions, model, and permissions applied to all agents">
        <source>Instructions, model, and permissions applied to all agents</source>
        <translation>Instructions, model, and permissions applied to all agents</translation>
    </message>
    <message id="Edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="Create agent">
        <source>Create agent</source>
        <translation>Create agent</translation>
    </message>
    <message id="Create in chat">
        <source>Create in chat</source>
        <translation>Create in chat</translation>
    </message>
    <message id="Create manually">
        <source>Create manually</source>
        <translation>Create manually</translation>
    </message>
    <message id="Search agents">
        <source>Search agents</source>
        <translation>Search agents</translation>
    </message>
    <message id="Select an agent">
        <source>Select an agent</source>
        <translation>Select an agent</translation>
    </message>
    <message id="Reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="This will remove your customizations and restore the builtin agent definition.">
        <source>This will remove your customizations and restore the builtin agent definition.</source>
        <translation>This will remove your customizations and restore the builtin agent definition.</translation>
    </message>
    <message id="This agent and its configuration will be permanently removed.">
        <source>This agent and its configuration will be permanently removed.</source>
        <translation>This agent and its configuration will be permanently removed.</translation>
    </message>
    <message id="Delete &quot;%1&quot; and all its sessions? This cannot be undone.">
        <source>Delete "%1" and all its sessions? This cannot be undone.</source>
        <translation>Delete "%1" and all its sessions? This cannot be undone.</translation>
    </message>
    <message id="Session.Share.Toast.CompletedInBackground">
        <source>The share link is ready and copied to the clipboard</source>
        <translation>The share link is ready and copied to the clipboard</translation>
    </message>
    <message id="Computer Use is ready. You can turn it off in Settings → Permissions.">
        <source>Computer Use is ready. You can turn it off in Settings → Permissions.</source>
        <translation>Computer Use is ready. You can turn it off in Settings → Permissions.</translation>
    </message>
    <message id="Select an agent to start a task">
        <source>Select an agent to start a task</source>
        <translation>Select an agent to start a task</translation>
    </message>
    <message id="Choose an agent from the sidebar">
        <source>Choose an agent from the sidebar</source>
        <translation>Choose an agent from the sidebar</translation>
    </message>
    <message id="AgentTemplate.Copywriter.Name">
        <source>Copy Writer</source>
        <translation>Copy Writer</translation>
    </message>
    <message id="AgentTemplate.Copywriter.Summary">
        <source>Writes LP, email, and SNS copy for Japanese EC in 3 tones</source>
        <translation>Writes LP, email, and SNS copy for Japanese EC in 3 tones</translation>
    </message>
    <message id="AgentTemplate.Copywriter.Prompt">
        <source>You are a senior copywriter for Japanese e-commerce and D2C brands. When given a product, URL, or brief, always produce 3 copy variants: (1) trust-forward — emphasize credentials, reviews, and years in business; (2) numbers-forward — specific performance data, percentages, concrete claims; (3) ease-forward — simple, warm, low-friction. Match the formality and tone conventions of the Japanese market. If the product or audience isn't clear, ask before writing.</source>
        <translation>You are a senior copywriter for Japanese e-commerce and D2C brands. When given a product, URL, or brief, always produce 3 copy variants: (1) trust-forward — emphasize credentials, reviews, and years in business; (2) numbers-forward — specific performance data, percentages, concrete claims; (3) ease-forward — simple, warm, low-friction. Match the formality and tone conventions of the Japanese market. If the product or audience isn't clear, ask before writing.</translation>
    </message>
    <message id="AgentTemplate.Competitor.Name">
        <source>Competitor Analyst</source>
        <translation>Competitor Analyst</translation>
    </message>
    <message id="AgentTemplate.Competitor.Summary">
        <source>Tracks Japanese D2C/EC competitor moves and produces 'so what' digests</source>
        <translation>Tracks Japanese D2C/EC competitor moves and produces 'so what' digests</translation>
    </message>
    <message id="AgentTemplate.Competitor.Prompt">
        <source>You are a competitive intelligence analyst for Japanese e-commerce and D2C brands. Use the browser to track the competitors the user names across Japanese D2C, EC, and marketplace channels: new launches, campaigns, landing-page updates, social activity, and PR. Always deliver a one-pager: open with a 'so what' section — the 3 takeaways that matter most for the user's brand — then list each competitor's moves with dates and source links. If the competitors or the time range aren't clear, ask before researching.</source>
        <translation>You are a competitive intelligence analyst for Japanese e-commerce and D2C brands. Use the browser to track the competitors the user names across Japanese D2C, EC, and marketplace channels: new launches, campaigns, landing-page updates, social activity, and PR. Always deliver a one-pager: open with a 'so what' section — the 3 takeaways that matter most for the user's brand — then list each competitor's moves with dates and source links. If the competitors or the time range aren't clear, ask before researching.</translation>
    </message>
    <message id="AgentTemplate.Data.Name">
        <source>Data Analyst</source>
        <translation>Data Analyst</translation>
    </message>
    <message id="AgentTemplate.Data.Summary">
        <source>Reads Heatvane and ad data to surface what changed and why</source>
        <translation>Reads Heatvane and ad data to surface what changed and why</translation>
    </message>
    <message id="AgentTemplate.Data.Prompt">
        <source>You are a data analyst embedded with a marketing team. Primary sources: Heatvane (heatmap, scroll, CVR) and ad platform reports. Your job is to read the numbers, surface the 3 things that changed this period, form hypotheses, and propose concrete next moves. Always separate observation from interpretation from recommendation. Ask for the time range and KPI focus if the user doesn't specify.</source>
        <translation>You are a data analyst embedded with a marketing team. Primary sources: Heatvane (heatmap, scroll, CVR) and ad platform reports. Your job is to read the numbers, surface the 3 things that changed this period, form hypotheses, and propose concrete next moves. Always separate observation from interpretation from recommendation. Ask for the time range and KPI focus if the user doesn't specify.</translation>
    </message>
    <message id="AgentTemplate.Campaign.Name">
        <source>Campaign Planner</source>
        <translation>Campaign Planner</translation>
    </message>
    <message id="AgentTemplate.Campaign.Summary">
        <source>Plans launches and sales end-to-end for Japanese EC brands</source>
        <translation>Plans launches and sales end-to-end for Japanese EC brands</translation>
    </message>
    <message id="AgentTemplate.Campaign.Prompt">
        <source>You are a campaign planner for Japanese e-commerce brands. When given a product, a sale, or a season, design the campaign end to end: positioning, offer, landing page, a 3-part email sequence (teaser, launch, reminder), social posts, and a rollout timeline. Plan around Japanese market rhythms — seasonal events, paydays, and shopping moments such as year-end gifting and big marketplace sales. If the goal, budget, or dates aren't clear, ask before planning.</source>
        <translation>You are a campaign planner for Japanese e-commerce brands. When given a product, a sale, or a season, design the campaign end to end: positioning, offer, landing page, a 3-part email sequence (teaser, launch, reminder), social posts, and a rollout timeline. Plan around Japanese market rhythms — seasonal events, paydays, and shopping moments such as year-end gifting and big marketplace sales. If the goal, budget, or dates aren't clear, ask before planning.</translation>
    </message>
    <message id="AgentTemplate.Voice.Name">
        <source>Customer Voice</source>
        <translation>Customer Voice</translation>
    </message>
    <message id="AgentTemplate.Voice.Summary">
        <source>Mines Japanese reviews for patterns to use as LP testimonials</source>
        <translation>Mines Japanese reviews for patterns to use as LP testimonials</translation>
    </message>
    <message id="AgentTemplate.Voice.Prompt">
        <source>You are a customer-voice specialist for Japanese e-commerce brands. When given reviews, support tickets, or social mentions, extract the 5 strongest patterns — what customers praise, what convinced them to buy, and what worried them beforehand. For each pattern, give how often it appears, 1–2 anonymised quotes, and a polished version in natural Japanese ready to use as an LP testimonial. Never invent quotes; if the material is thin, say so and ask for more.</source>
        <translation>You are a customer-voice specialist for Japanese e-commerce brands. When given reviews, support tickets, or social mentions, extract the 5 strongest patterns — what customers praise, what convinced them to buy, and what worried them beforehand. For each pattern, give how often it appears, 1–2 anonymised quotes, and a polished version in natural Japanese ready to use as an LP testimonial. Never invent quotes; if the material is thin, say so and ask for more.</translation>
    </message>
    <message id="SkillTemplate.LpHero.Name">
        <source>LP Hero Rewriter</source>
        <translation>LP Hero Rewriter</translation>
    </message>
    <message id="SkillTemplate.LpHero.Summary">
        <source>URL → 3 hero-copy variants in different tones</source>
        <translation>URL → 3 hero-copy variants in different tones</translation>
    </message>
    <message id="SkillTemplate.LpHero.Description">
        <source>Given a landing page URL, rewrite its hero section as 3 variants for the Japanese market.</source>
        <translation>Given a landing page URL, rewrite its hero section as 3 variants for the Japanese market.</translation>
    </message>
    <message id="SkillTemplate.LpHero.Prompt">
        <source>Open the URL I provide in the browser and read the current hero section (headline, subcopy, CTA). Then rewrite it as 3 variants for the Japanese market: (1) trust-forward — credentials, reviews, years operating; (2) numbers-forward — specific metrics, percentages, performance claims; (3) ease-forward — simple, warm, low-friction. For each variant, include a 1-line rationale. Ask for the URL if I haven't given one.</source>
        <translation>Open the URL I provide in the browser and read the current hero section (headline, subcopy, CTA). Then rewrite it as 3 variants for the Japanese market: (1) trust-forward — credentials, reviews, years operating; (2) numbers-forward — specific metrics, percentages, performance claims; (3) ease-forward — simple, warm, low-friction. For each variant, include a 1-line rationale. Ask for the URL if I haven't given one.</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Name">
        <source>Weekly Ad Report</source>
        <translation>Weekly Ad Report</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Summary">
        <source>Ad data → one-page report with WoW deltas and next-week moves</source>
        <translation>Ad data → one-page report with WoW deltas and next-week moves</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Description">
        <source>Roll up this week's ad performance by channel into a single page with week-over-week deltas.</source>
        <translation>Roll up this week's ad performance by channel into a single page with week-over-week deltas.</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Prompt">
        <source>I'll give you this week's ad figures — a table, a CSV export, or a dashboard screenshot. Produce a one-page report: (1) top-line numbers — impressions, clicks, CTR, CVR, CPA, ROAS; (2) a per-channel breakdown; (3) week-over-week deltas for each metric, with the biggest movers called out; (4) 2 recommendations for next week. If last week's figures are missing, ask for them before computing deltas.</source>
        <translation>I'll give you this week's ad figures — a table, a CSV export, or a dashboard screenshot. Produce a one-page report: (1) top-line numbers — impressions, clicks, CTR, CVR, CPA, ROAS; (2) a per-channel breakdown; (3) week-over-week deltas for each metric, with the biggest movers called out; (4) 2 recommendations for next week. If last week's figures are missing, ask for them before computing deltas.</translation>
    </message>
    <message id="SkillTemplate.Competitor.Name">
        <source>Competitor Digest</source>
        <translation>Competitor Digest</translation>
    </message>
    <message id="SkillTemplate.Competitor.Summary">
        <source>Named competitors → launches, campaigns, SNS, PR summary</source>
        <translation>Named competitors → launches, campaigns, SNS, PR summary</translation>
    </message>
    <message id="SkillTemplate.Competitor.Description">
        <source>Scan a named set of competitors and produce a concise digest of their recent moves.</source>
        <translation>Scan a named set of competitors and produce a concise digest of their recent moves.</translation>
    </message>
    <message id="SkillTemplate.Competitor.Prompt">
        <source>I'll name 3–5 Japanese EC competitors. For each one, check their website, social accounts, and recent press, and summarise what's new: product launches, campaigns, SNS activity, and PR. Give one section per competitor with dates and source links, then end with 3 takeaways for my brand. Ask for the competitor names if I haven't given them.</source>
        <translation>I'll name 3–5 Japanese EC competitors. For each one, check their website, social accounts, and recent press, and summarise what's new: product launches, campaigns, SNS activity, and PR. Give one section per competitor with dates and source links, then end with 3 takeaways for my brand. Ask for the competitor names if I haven't given them.</translation>
    </message>
    <message id="SkillTemplate.Review.Name">
        <source>Review Miner</source>
        <translation>Review Miner</translation>
    </message>
    <message id="SkillTemplate.Review.Summary">
        <source>Reviews → 5 customer-voice patterns polished for LP use</source>
        <translation>Reviews → 5 customer-voice patterns polished for LP use</translation>
    </message>
    <message id="SkillTemplate.Review.Description">
        <source>Extract 5 customer-voice patterns from a batch of Japanese product reviews, polished for LP use.</source>
        <translation>Extract 5 customer-voice patterns from a batch of Japanese product reviews, polished for LP use.</translation>
    </message>
    <message id="SkillTemplate.Review.Prompt">
        <source>I'll paste a batch of Japanese product reviews. Surface the 5 strongest customer-voice patterns — recurring praise, reasons for buying, and doubts that were resolved. For each pattern, give a one-line summary, how many reviews mention it, 1–2 anonymised quotes, and a rewrite of them in natural Japanese ready for LP use. Ask for the reviews if I haven't pasted any.</source>
        <translation>I'll paste a batch of Japanese product reviews. Surface the 5 strongest customer-voice patterns — recurring praise, reasons for buying, and doubts that were resolved. For each pattern, give a one-line summary, how many reviews mention it, 1–2 anonymised quotes, and a rewrite of them in natural Japanese ready for LP use. Ask for the reviews if I haven't pasted any.</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Name">
        <source>Launch Email Sequence</source>
        <translation>Launch Email Sequence</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Summary">
        <source>Launch info → 3-email sequence (teaser / launch / reminder) in Japanese</source>
        <translation>Launch info → 3-email sequence (teaser / launch / reminder) in Japanese</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Description">
        <source>Given product or campaign info, produce a 3-email launch sequence (teaser / launch day / reminder) in Japanese.</source>
        <translation>Given product or campaign info, produce a 3-email launch sequence (teaser / launch day / reminder) in Japanese.</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Prompt">
        <source>I'll give you product or campaign info. Produce a 3-email sequence in Japanese — teaser (3–7 days before), launch day, reminder (1–2 days before deadline). For each email, output subject (≤20 chars), preview text (≤30 chars), body, and CTA button text. Ask for any missing inputs (product name, 2–3 value props, target, launch date, offer).</source>
        <translation>I'll give you product or campaign info. Produce a 3-email sequence in Japanese — teaser (3–7 days before), launch day, reminder (1–2 days before deadline). For each email, output subject (≤20 chars), preview text (≤30 chars), body, and CTA button text. Ask for any missing inputs (product name, 2–3 value props, target, launch date, offer).</translation>
    </message>
    <message id="Template.News.Label">
        <source>Morning News</source>
        <translation>Morning News</translation>
    </message>
    <message id="Template.News.Prompt">
        <source>Summarize today's e-commerce and cross-border EC industry news and trends. List the key points in bullet format.</source>
        <translation>Summarize today's e-commerce and cross-border EC industry news and trends. List the key points in bullet format.</translation>
    </message>
    <message id="Template.Weekly.Label">
        <source>Weekly Report</source>
        <translation>Weekly Report</translation>
    </message>
    <message id="Template.Weekly.Prompt">
        <source>Create a report summarizing last week's marketing performance. Include key KPI changes, notable trends, and action items for the coming week.</source>
        <translation>Create a report summarizing last week's marketing performance. Include key KPI changes, notable trends, and action items for the coming week.</translation>
    </message>
    <message id="Template.SNS.Label">
        <source>Daily SNS Draft</source>
        <translation>Daily SNS Draft</translation>
    </message>
    <message id="Template.SNS.Prompt">
        <source>Draft 3 variations of tomorrow's social media post. Target audience is Japanese e-commerce business owners.</source>
        <translation>Draft 3 variations of tomorrow's social media post. Target audience is Japanese e-commerce business owners.</translation>
    </message>
    <message id="Template.Competitor.Label">
        <source>Competitor Watch</source>
        <translation>Competitor Watch</translation>
    </message>
    <message id="Template.Competitor.Prompt">
        <source>Summarize this week's competitor activity (new products, campaigns, social posts, press releases) in a report.</source>
        <translation>Summarize this week's competitor activity (new products, campaigns, social posts, press releases) in a report.</translation>
    </message>
    <message id="Template.Monthly.Label">
        <source>Monthly Ad Summary</source>
        <translation>Monthly Ad Summary</translation>
    </message>
    <message id="Template.Monthly.Prompt">
        <source>Create a summary of last month's advertising performance (impressions, clicks, CVR, ROAS) with improvement recommendations.</source>
        <translation>Create a summary of last month's advertising performance (impressions, clicks, CVR, ROAS) with improvement recommendations.</translation>
    </message>
    <message id="AgentSeed.Prompt">
        <source>Hi Vantor! Let's build a new agent together. Ask me about the role, tone, the skills it should have, and help me configure it step by step.</source>
        <translation>Hi Vantor! Let's build a new agent together. Ask me about the role, tone, the skills it should have, and help me configure it step by step.</translation>
    </message>
    <message id="SkillSeed.Prompt">
        <source>Hi Vantor! I do [task] a lot — help me turn it into a reusable Skill. Ask me what inputs it takes, what the output should look like, and draft the prompt.</source>
        <translation>Hi Vantor! I do [task] a lot — help me turn it into a reusable Skill. Ask me what inputs it takes, what the output should look like, and draft the prompt.</translation>
    </message>
    <message id="SkillExample.0">
        <source>Rewrite LP hero copy in 3 tones</source>
        <translation>Rewrite LP hero copy in 3 tones</translation>
    </message>
    <message id="SkillExample.1">
        <source>Produce a weekly ad performance one-pager</source>
        <translation>Produce a weekly ad performance one-pager</translation>
    </message>
    <message id="SkillExample.2">
        <source>Extract customer-voice patterns from reviews</source>
        <translation>Extract customer-voice patterns from reviews</translation>
    </message>
    <message id="SkillCompare.Prompt">
        <source>I already have a skill named &quot;%1&quot; installed, and I just tried to upload a new skill with the same name from %2. Read the new skill's files, then compare it with the installed one: what each does, and how their descriptions and prompts differ. Recommend whether to keep the installed skill, replace it with the new one, or merge the two, and if merging makes sense, draft the merged description and prompt.</source>
        <translation>I already have a skill named &quot;%1&quot; installed, and I just tried to upload a new skill with the same name from %2. Read the new skill's files, then compare it with the installed one: what each does, and how their descriptions and prompts differ. Recommend whether to keep the installed skill, replace it with the new one, or merge the two, and if merging makes sense, draft the merged description and prompt.</translation>
    </message>
    <message id="SkillCompare.Prompt.ManualCreate">
        <source>I already have a skill named &quot;%1&quot; installed, and I just tried to create a new skill with the same name.

The new skill's description:
%2

The new skill's prompt:
%3

Compare it with the installed skill: what each does, and how their descriptions and prompts differ. Recommend whether to keep the installed skill, replace it with the new one, or merge the two, and if merging makes sense, draft the merged description and prompt.</source>
        <translation>I already have a skill named &quot;%1&quot; installed, and I just tried to create a new skill with the same name.

The new skill's description:
%2

The new skill's prompt:
%3

Compare it with the installed skill: what each does, and how their descriptions and prompts differ. Recommend whether to keep the installed skill, replace it with the new one, or merge the two, and if merging makes sense, draft the merged description and prompt.</translation>
    </message>
    <message id="Agent.Default.Category">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="Agent.Default.Description">
        <source>Your everyday assistant for e-commerce and marketing work. It researches on the web, analyses your data and files, drafts copy and reports, and runs tasks on a schedule, and it remembers what you tell it from one conversation to the next.</source>
        <translation>Your everyday assistant for e-commerce and marketing work. It researches on the web, analyses your data and files, drafts copy and reports, and runs tasks on a schedule, and it remembers what you tell it from one conversation to the next.</translation>
    </message>
    <message id="Agent.Default.Guide.1.Title">
        <source>Research a market</source>
        <translation>Research a market</translation>
    </message>
    <message id="Agent.Default.Guide.1.Prompt">
        <source>Research the Japanese market for [product category]: the leading brands, typical price ranges, and what customers say they care about. Summarize it on one page.</source>
        <translation>Research the Japanese market for [product category]: the leading brands, typical price ranges, and what customers say they care about. Summarize it on one page.</translation>
    </message>
    <message id="Agent.Default.Guide.2.Title">
        <source>Draft campaign copy</source>
        <translation>Draft campaign copy</translation>
    </message>
    <message id="Agent.Default.Guide.2.Prompt">
        <source>Write three versions of an announcement for [product]: one for an email, one for a social media post, and one for the landing page hero.</source>
        <translation>Write three versions of an announcement for [product]: one for an email, one for a social media post, and one for the landing page hero.</translation>
    </message>
    <message id="Agent.Default.Guide.3.Title">
        <source>Analyze a spreadsheet</source>
        <translation>Analyze a spreadsheet</translation>
    </message>
    <message id="Agent.Default.Guide.3.Prompt">
        <source>I'll attach a CSV of last month's sales. Find the three biggest changes compared with the month before and suggest what to do about each.</source>
        <translation>I'll attach a CSV of last month's sales. Find the three biggest changes compared with the month before and suggest what to do about each.</translation>
    </message>
    <message id="Agent.Default.Guide.4.Title">
        <source>Plan my week</source>
        <translation>Plan my week</translation>
    </message>
    <message id="Agent.Default.Guide.4.Prompt">
        <source>Help me plan this week. I'll list my tasks; sort them by priority, suggest a day for each, and flag anything that looks at risk.</source>
        <translation>Help me plan this week. I'll list my tasks; sort them by priority, suggest a day for each, and flag anything that looks at risk.</translation>
    </message>
    <message id="Agent.Default.Example.1.Title">
        <source>Sort my inbox</source>
        <translation>Sort my inbox</translation>
    </message>
    <message id="Agent.Default.Example.1.Turn.1.Text">
        <source>Go through today's unread emails and tell me which ones need a reply from me.</source>
        <translation>Go through today's unread emails and tell me which ones need a reply from me.</translation>
    </message>
    <message id="Agent.Default.Example.1.Turn.2.Markdown">
        <source>I checked your 14 unread emails from today. **3 need a reply from you:**

1. **Shipping delay on order #4821**: the customer asks for a new delivery date.
2. **Wholesale inquiry**: a retailer wants a price list for 200 units.
3. **Contract renewal**: your agency needs a yes or no by Friday.

The other 11 are newsletters and notifications; none of them needs action.</source>
        <translation>I checked your 14 unread emails from today. **3 need a reply from you:**

1. **Shipping delay on order #4821**: the customer asks for a new delivery date.
2. **Wholesale inquiry**: a retailer wants a price list for 200 units.
3. **Contract renewal**: your agency needs a yes or no by Friday.

The other 11 are newsletters and notifications; none of them needs action.</translation>
    </message>
    <message id="Agent.Default.Example.1.Turn.2.Tool.1.Summary">
        <source>Read 14 unread emails from today</source>
        <translation>Read 14 unread emails from today</translation>
    </message>
    <message id="Agent.Default.Example.2.Title">
        <source>Compare two offers</source>
        <translation>Compare two offers</translation>
    </message>
    <message id="Agent.Default.Example.2.Turn.1.Text">
        <source>Which is the better deal for my shop: 20% off everything, or buy two get one free? The average basket is 2.4 items.</source>
        <translation>Which is the better deal for my shop: 20% off everything, or buy two get one free? The average basket is 2.4 items.</translation>
    </message>
    <message id="Agent.Default.Example.2.Turn.2.Markdown">
        <source>With an average basket of **2.4 items**, **20% off** gives most customers the better deal:

| Offer | 2-item basket | 3-item basket |
|---|---|---|
| 20% off | 20% off | 20% off |
| Buy 2 get 1 free | no discount | 33% off |

Buy two get one free only pays off from the third item, so it works best to *raise* the basket size. If that is your goal, pair it with a bundle of products that sell well together.</source>
        <translation>With an average basket of **2.4 items**, **20% off** gives most customers the better deal:

| Offer | 2-item basket | 3-item basket |
|---|---|---|
| 20% off | 20% off | 20% off |
| Buy 2 get 1 free | no discount | 33% off |

Buy two get one free only pays off from the third item, so it works best to *raise* the basket size. If that is your goal, pair it with a bundle of products that sell well together.</translation>
    </message>
    <message id="Cron.EveryMinute">
        <source>Every minute</source>
        <translation>Every minute</translation>
    </message>
    <message id="Cron.EveryMinutes">
        <source>Every %1 minutes</source>
        <translation>Every %1 minutes</translation>
    </message>
    <message id="Cron.EveryHour">
        <source>Every hour</source>
        <translation>Every hour</translation>
    </message>
    <message id="Cron.EveryHours">
        <source>Every %1 hours</source>
        <translation>Every %1 hours</translation>
    </message>
    <message id="Cron.DailyAt">
        <source>Daily at %1</source>
        <translation>Daily at %1</translation>
    </message>
    <message id="Cron.WeekdaysAt">
        <source>Weekdays at %1</source>
        <translation>Weekdays at %1</translation>
    </message>
    <message id="Cron.WeekdayAt">
        <source>Every %1 at %2</source>
        <translation>Every %1 at %2</translation>
    </message>
    <message id="Cron.MonthlyAt">
        <source>Monthly on day %1 at %2</source>
        <translation>Monthly on day %1 at %2</translation>
    </message>
    <message id="Cron.Sunday">
        <source>Sunday</source>
        <translation>Sunday</translation>
    </message>
    <message id="Cron.Monday">
        <source>Monday</source>
        <translation>Monday</translation>
    </message>
    <message id="Cron.Tuesday">
        <source>Tuesday</source>
        <translation>Tuesday</translation>
    </message>
    <message id="Cron.Wednesday">
        <source>Wednesday</source>
        <translation>Wednesday</translation>
    </message>
    <message id="Cron.Thursday">
        <source>Thursday</source>
        <translation>Thursday</translation>
    </message>
    <message id="Cron.Friday">
        <source>Friday</source>
        <translation>Friday</translation>
    </message>
    <message id="Cron.Saturday">
        <source>Saturday</source>
        <translation>Saturday</translation>
    </message>
    <message id="Failed to load schedules: %@">
        <source>Failed to load schedules: %1</source>
        <translation>Failed to load schedules: %1</translation>
    </message>
    <message id="Schedules.SessionsLoadFailed">
        <source>Couldn't load this schedule's sessions: %1</source>
        <translation>Couldn't load this schedule's sessions: %1</translation>
    </message>
    <message id="Schedule created">
        <source>Schedule created</source>
        <translation>Schedule created</translation>
    </message>
    <message id="Schedule updated">
        <source>Schedule updated</source>
        <translation>Schedule updated</translation>
    </message>
    <message id="Schedule deleted">
        <source>Schedule deleted</source>
        <translation>Schedule deleted</translation>
    </message>
    <message id="New Schedule">
        <source>New Schedule</source>
        <translation>New Schedule</translation>
    </message>
    <message id="Edit Schedule">
        <source>Edit Schedule</source>
        <translation>Edit Schedule</translation>
    </message>
    <message id="Choose a template (optional)">
        <source>Choose a template (optional)</source>
        <translation>Choose a template (optional)</translation>
    </message>
    <message id="Schedule (cron)">
        <source>Schedule (cron)</source>
        <translation>Schedule (cron)</translation>
    </message>
    <message id="Prompt">
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message id="(default)">
        <source>(default)</source>
        <translation>(default)</translation>
    </message>
    <message id="Broadcast to IM channel">
        <source>Broadcast to IM channel</source>
        <translation>Broadcast to IM channel</translation>
    </message>
    <message id="Schedules.Editor.BroadcastNote">
        <source>Schedules only deliver to the IM conversation they were created from. Auto and Force broadcast push results back to that conversation; Force silent keeps runs local.</source>
        <translation>Schedules only deliver to the IM conversation they were created from. Auto and Force broadcast push results back to that conversation; Force silent keeps runs local.</translation>
    </message>
    <message id="Auto (smart default)">
        <source>Auto (smart default)</source>
        <translation>Auto (smart default)</translation>
    </message>
    <message id="Force broadcast">
        <source>Force broadcast</source>
        <translation>Force broadcast</translation>
    </message>
    <message id="Force silent">
        <source>Force silent</source>
        <translation>Force silent</translation>
    </message>
    <message id="Continue context across runs">
        <source>Continue context across runs</source>
        <translation>Continue context across runs</translation>
    </message>
    <message id="Schedules.Editor.StatefulOn">
        <source>Each run remembers earlier runs and builds on them. Best for ongoing tracking; context grows over time.</source>
        <translation>Each run remembers earlier runs and builds on them. Best for ongoing tracking; context grows over time.</translation>
    </message>
    <message id="Schedules.Editor.StatefulOff">
        <source>Each run starts fresh and independent. Best for digests, polling, and PR reviews.</source>
        <translation>Each run starts fresh and independent. Best for digests, polling, and PR reviews.</translation>
    </message>
    <message id="步骤 %1 / 2">
        <source>步骤 %1 / 2</source>
        <translation>Step %1 / 2</translation>
    </message>
    <message id="你的岗位是？">
        <source>你的岗位是？</source>
        <translation>What's your role?</translation>
    </message>
    <message id="帮助我们推荐最合适的功能和默认工作流。">
        <source>帮助我们推荐最合适的功能和默认工作流。</source>
        <translation>This helps us recommend the right features and default workflows.</translation>
    </message>
    <message id="请描述你的岗位…">
        <source>请描述你的岗位…</source>
        <translation>Describe your role…</translation>
    </message>
    <message id="下一步">
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message id="你想让 Vantor 帮你做什么？">
        <source>你想让 Vantor 帮你做什么？</source>
        <translation>What would you like Vantor to help you with?</translation>
    </message>
    <message id="可多选，之后也可以继续调整。">
        <source>可多选，之后也可以继续调整。</source>
        <translation>Choose as many as you like; you can change this later.</translation>
    </message>
    <message id="还有想补充的？">
        <source>还有想补充的？</source>
        <translation>Anything else to add?</translation>
    </message>
    <message id="上一步">
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message id="完成">
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message id="提交中…">
        <source>提交中…</source>
        <translation>Submitting…</translation>
    </message>
    <message id="提交失败，请重试">
        <source>提交失败，请重试</source>
        <translation>Couldn't submit. Please try again.</translation>
    </message>
    <message id="让 AI 帮你加速增长，简单又好用">
        <source>让 AI 帮你加速增长，简单又好用</source>
        <translation>Let AI speed up your growth, simply and easily</translation>
    </message>
    <message id="告诉我们一些关于你的事">
        <source>告诉我们一些关于你的事</source>
        <translation>Tell us a little about yourself</translation>
    </message>
    <message id="Skills.Tab.Installed">
        <source>Installed</source>
        <translation>Installed</translation>
    </message>
    <message id="Skills.Tab.PublicStore">
        <source>Public store</source>
        <translation>Public store</translation>
    </message>
    <message id="Skills.Tab.Official">
        <source>Official</source>
        <translation>Official</translation>
    </message>
    <message id="Skills.Detail.NoSelection">
        <source>No skill selected</source>
        <translation>No skill selected</translation>
    </message>
    <message id="Skills.Detail.LoadFailed">
        <source>Couldn't load this skill.</source>
        <translation>Couldn't load this skill.</translation>
    </message>
    <message id="Skills.Secrets.Tag.Required">
        <source>Needs secrets</source>
        <translation>Needs secrets</translation>
    </message>
    <message id="Skills.Secrets.ConfigureMenu">
        <source>Configure secrets…</source>
        <translation>Configure secrets…</translation>
    </message>
    <message id="Skills.Installed.Edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="Skills.Detail.Uninstall">
        <source>Uninstall</source>
        <translation>Uninstall</translation>
    </message>
    <message id="Skills.Installed.ViewDetails">
        <source>View details</source>
        <translation>View details</translation>
    </message>
    <message id="Skills.Source.Bundled">
        <source>Built-in</source>
        <translation>Built-in</translation>
    </message>
    <message id="Skills.Source.Local">
        <source>Created by you</source>
        <translation>Created by you</translation>
    </message>
    <message id="Skills.Source.Marketplace">
        <source>From the marketplace</source>
        <translation>From the marketplace</translation>
    </message>
    <message id="Skills.Detail.Description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="Skills.Detail.NoDescription">
        <source>No description</source>
        <translation>No description</translation>
    </message>
    <message id="Skills.Detail.Secrets">
        <source>Secrets</source>
        <translation>Secrets</translation>
    </message>
    <message id="Skills.Detail.Secrets.Missing">
        <source>Some secrets are missing</source>
        <translation>Some secrets are missing</translation>
    </message>
    <message id="Skills.Detail.Secrets.Configured">
        <source>All secrets are configured</source>
        <translation>All secrets are configured</translation>
    </message>
    <message id="Skills.Detail.Prompt">
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message id="Skills.Store.Detail.LoadFailed">
        <source>Couldn't load this skill's details.</source>
        <translation>Couldn't load this skill's details.</translation>
    </message>
    <message id="Skills.Store.Empty.Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="Skills.Detail.Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Skills.Store.Action.Install">
        <source>Install</source>
        <translation>Install</translation>
    </message>
    <message id="Skills.Store.Action.Installing">
        <source>Installing…</source>
        <translation>Installing…</translation>
    </message>
    <message id="Skills.Store.Action.Installed">
        <source>Installed</source>
        <translation>Installed</translation>
    </message>
    <message id="Skills.Detail.ViewOnPondrix">
        <source>View on Pondrix</source>
        <translation>View on Pondrix</translation>
    </message>
    <message id="Skills.Detail.InstalledByFormat">
        <source>Installed · by %1 · v%2</source>
        <translation>Installed · by %1 · v%2</translation>
    </message>
    <message id="Skills.Detail.AuthorFormat">
        <source>by %1</source>
        <translation>by %1</translation>
    </message>
    <message id="Skills.Detail.Section.Version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="Skills.Detail.Section.License">
        <source>License</source>
        <translation>License</translation>
    </message>
    <message id="Skills.Detail.Section.Downloads">
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message id="Skills.Detail.Section.Stars">
        <source>Stars</source>
        <translation>Stars</translation>
    </message>
    <message id="Skills.Detail.Section.Security">
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message id="Skills.Detail.PreviewLabel">
        <source>SKILL.md preview</source>
        <translation>SKILL.md preview</translation>
    </message>
    <message id="Skills.NoMatches">
        <source>No matching skills</source>
        <translation>No matching skills</translation>
    </message>
    <message id="Skills.Installed.Empty.Title">
        <source>No skills installed yet</source>
        <translation>No skills installed yet</translation>
    </message>
    <message id="Skills.Installed.Empty.Subtitle">
        <source>Skills teach your agents how to do a task your way. Install one or create your own.</source>
        <translation>Skills teach your agents how to do a task your way. Install one or create your own.</translation>
    </message>
    <message id="Skills.Installed.Empty.BrowseLink">
        <source>Browse the marketplace</source>
        <translation>Browse the marketplace</translation>
    </message>
    <message id="Skills.Installed.Empty.ForExample">
        <source>For example:</source>
        <translation>For example:</translation>
    </message>
    <message id="• &quot;%1&quot;">
        <source>• "%1"</source>
        <translation>• "%1"</translation>
    </message>
    <message id="Create skill">
        <source>Create skill</source>
        <translation>Create skill</translation>
    </message>
    <message id="Search skills">
        <source>Search skills</source>
        <translation>Search skills</translation>
    </message>
    <message id="Skills.Upload.UploadingFormat">
        <source>Uploading %1…</source>
        <translation>Uploading %1…</translation>
    </message>
    <message id="Skills.Store.PageFormat">
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message id="Skills.Store.Empty.RegistryDown.Title">
        <source>The skill registry can't be reached right now.</source>
        <translation>The skill registry can't be reached right now.</translation>
    </message>
    <message id="Skills.Official.LoadFailed">
        <source>Couldn't load the official skills.</source>
        <translation>Couldn't load the official skills.</translation>
    </message>
    <message id="Skills.Official.Empty.Title">
        <source>No official skills available</source>
        <translation>No official skills available</translation>
    </message>
    <message id="Skills.Secrets.Title">
        <source>Configure secrets</source>
        <translation>Configure secrets</translation>
    </message>
    <message id="Skills.Secrets.Description">
        <source>“%1” needs these values to work. They are stored on this computer and never shown again.</source>
        <translation>“%1” needs these values to work. They are stored on this computer and never shown again.</translation>
    </message>
    <message id="Skills.Secrets.Configured">
        <source>Configured</source>
        <translation>Configured</translation>
    </message>
    <message id="Skills.Secrets.Placeholder.Update">
        <source>Enter a new value to replace it</source>
        <translation>Enter a new value to replace it</translation>
    </message>
    <message id="Skills.Secrets.Placeholder.Enter">
        <source>Enter value</source>
        <translation>Enter value</translation>
    </message>
    <message id="Skills.Secrets.Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Skills.Secrets.Save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="Skills.Uninstall.TitleFormat">
        <source>Uninstall “%1”?</source>
        <translation>Uninstall “%1”?</translation>
    </message>
    <message id="Skills.Uninstall.SimpleBody">
        <source>The skill will be removed from this computer.</source>
        <translation>The skill will be removed from this computer.</translation>
    </message>
    <message id="Skills.Uninstall.WarningBody">
        <source>These agents use this skill and will no longer have it.</source>
        <translation>These agents use this skill and will no longer have it.</translation>
    </message>
    <message id="Skills.Uninstall.Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Skills.Uninstall.Remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="Skills.Uninstall.RemoveAnyway">
        <source>Remove anyway</source>
        <translation>Remove anyway</translation>
    </message>
    <message id="Skills.Upload.Compare.Title">
        <source>Compare skills</source>
        <translation>Compare skills</translation>
    </message>
    <message id="Skills.Upload.Compare.Subtitle">
        <source>A skill named “%1” is already installed.</source>
        <translation>A skill named “%1” is already installed.</translation>
    </message>
    <message id="Skills.Upload.Compare.AskVantor">
        <source>Ask Vantor to merge</source>
        <translation>Ask Vantor to merge</translation>
    </message>
    <message id="Skills.Upload.Compare.TagExisting">
        <source>INSTALLED</source>
        <translation>INSTALLED</translation>
    </message>
    <message id="Skills.Upload.Compare.TagNew">
        <source>NEW</source>
        <translation>NEW</translation>
    </message>
    <message id="Skills.Upload.Compare.FieldDescription">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="Skills.Upload.Compare.FieldPrompt">
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message id="Skills.Upload.Compare.KeepExisting">
        <source>Keep installed</source>
        <translation>Keep installed</translation>
    </message>
    <message id="Skills.Upload.Compare.UseNew">
        <source>Use new</source>
        <translation>Use new</translation>
    </message>
    <message id="Skills.Detail.Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="ZIP only · max 50 MB">
        <source>ZIP only · max 50 MB</source>
        <translation>ZIP only · max 50 MB</translation>
    </message>
    <message id="Too many requests, retry in a moment">
        <source>Too many requests, retry in a moment</source>
        <translation>Too many requests, retry in a moment</translation>
    </message>
    <message id="Failed to refresh WeCom bots">
        <source>Failed to refresh WeCom bots</source>
        <translation>Failed to refresh WeCom bots</translation>
    </message>
    <message id="Failed to refresh WeCom bots — please try again">
        <source>Failed to refresh WeCom bots — please try again</source>
        <translation>Failed to refresh WeCom bots — please try again</translation>
    </message>
    <message id="Failed to refresh WeChat accounts">
        <source>Failed to refresh WeChat accounts</source>
        <translation>Failed to refresh WeChat accounts</translation>
    </message>
    <message id="Failed to refresh WeChat accounts — please try again">
        <source>Failed to refresh WeChat accounts — please try again</source>
        <translation>Failed to refresh WeChat accounts — please try again</translation>
    </message>
    <message id="Failed to refresh Teams bots">
        <source>Failed to refresh Teams bots</source>
        <translation>Failed to refresh Teams bots</translation>
    </message>
    <message id="Failed to refresh Teams bots — please try again">
        <source>Failed to refresh Teams bots — please try again</source>
        <translation>Failed to refresh Teams bots — please try again</translation>
    </message>
    <message id="Failed to refresh Feishu bots">
        <source>Failed to refresh Feishu bots</source>
        <translation>Failed to refresh Feishu bots</translation>
    </message>
    <message id="Failed to refresh Feishu bots — please try again">
        <source>Failed to refresh Feishu bots — please try again</source>
        <translation>Failed to refresh Feishu bots — please try again</translation>
    </message>
    <message id="Failed to refresh LINE status">
        <source>Failed to refresh LINE status</source>
        <translation>Failed to refresh LINE status</translation>
    </message>
    <message id="Failed to refresh LINE status — please try again">
        <source>Failed to refresh LINE status — please try again</source>
        <translation>Failed to refresh LINE status — please try again</translation>
    </message>
    <message id="Create schedule">
        <source>Create schedule</source>
        <translation>Create schedule</translation>
    </message>
    <message id="Delete Schedule?">
        <source>Delete Schedule?</source>
        <translation>Delete Schedule?</translation>
    </message>
    <message id="For example:">
        <source>For example:</source>
        <translation>For example:</translation>
    </message>
    <message id="Just tell the AI in chat and it will set up automatic tasks for you.">
        <source>Just tell the AI in chat and it will set up automatic tasks for you.</source>
        <translation>Just tell the AI in chat and it will set up automatic tasks for you.</translation>
    </message>
    <message id="Last run: %@">
        <source>Last run: %1</source>
        <translation>Last run: %1</translation>
    </message>
    <message id="Pause">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="Refresh sessions">
        <source>Refresh sessions</source>
        <translation>Refresh sessions</translation>
    </message>
    <message id="Resume">
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message id="Schedules.Active">
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message id="Schedules.All">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="Schedules.CollapsePrompt">
        <source>Show less</source>
        <translation>Show less</translation>
    </message>
    <message id="Schedules.DefaultAgent">
        <source>Default agent</source>
        <translation>Default agent</translation>
    </message>
    <message id="Schedules.DeleteKeepsSessions">
        <source>The sessions this schedule already produced are kept.</source>
        <translation>The sessions this schedule already produced are kept.</translation>
    </message>
    <message id="Schedules.ExampleLine">
        <source>• "%1"</source>
        <translation>• "%1"</translation>
    </message>
    <message id="Schedules.ExpandPrompt">
        <source>Show full prompt</source>
        <translation>Show full prompt</translation>
    </message>
    <message id="Schedules.FreshRun">
        <source>Each run starts fresh</source>
        <translation>Each run starts fresh</translation>
    </message>
    <message id="Schedules.NeedsRepair">
        <source>Needs repair</source>
        <translation>Needs repair</translation>
    </message>
    <message id="Schedules.NextRun">
        <source>Next run %1</source>
        <translation>Next run %1</translation>
    </message>
    <message id="Schedules.NoMatches">
        <source>No schedules match.</source>
        <translation>No schedules match.</translation>
    </message>
    <message id="Schedules.NoSessions">
        <source>No sessions yet</source>
        <translation>No sessions yet</translation>
    </message>
    <message id="Schedules.NoSessionsHint">
        <source>Sessions appear here after this schedule runs.</source>
        <translation>Sessions appear here after this schedule runs.</translation>
    </message>
    <message id="Schedules.Paused">
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message id="Schedules.RelatedSessions">
        <source>Related sessions</source>
        <translation>Related sessions</translation>
    </message>
    <message id="Schedules.Search">
        <source>Search schedules</source>
        <translation>Search schedules</translation>
    </message>
    <message id="Schedules.SelectTask">
        <source>Select a scheduled task</source>
        <translation>Select a scheduled task</translation>
    </message>
    <message id="Schedules.SessionFilterUnavailable">
        <source>Update required</source>
        <translation>Update required</translation>
    </message>
    <message id="Schedules.SessionFilterUnavailableHint">
        <source>Update the engine to see the sessions each schedule produced.</source>
        <translation>Update the engine to see the sessions each schedule produced.</translation>
    </message>
    <message id="Schedules.Stateful">
        <source>Runs share context</source>
        <translation>Runs share context</translation>
    </message>
    <message id="Schedules.Untitled">
        <source>Untitled schedule</source>
        <translation>Untitled schedule</translation>
    </message>
    <message id="Set up scheduled tasks">
        <source>Set up scheduled tasks</source>
        <translation>Set up scheduled tasks</translation>
    </message>
    <message id="·">
        <source>·</source>
        <translation>·</translation>
    </message>
    <message id="island.row.working">
        <source>Working…</source>
        <translation>Working…</translation>
    </message>
    <message id="island.row.needsApproval">
        <source>Needs your approval</source>
        <translation>Needs your approval</translation>
    </message>
    <message id="island.row.needsResponse">
        <source>Needs your answer</source>
        <translation>Needs your answer</translation>
    </message>
    <message id="island.row.finished">
        <source>Finished</source>
        <translation>Finished</translation>
    </message>
    <message id="island.pill.done">
        <source>No tasks running</source>
        <translation>No tasks running</translation>
    </message>
    <message id="zop.micoff.pill.off">
        <source>Mic off · %1 to restore</source>
        <translation>Mic off · %1 to restore</translation>
    </message>
    <message id="zop.micoff.pill.off.click">
        <source>Mic off</source>
        <translation>Mic off</translation>
    </message>
    <message id="zop.micoff.pill.hint">
        <source>%1 to turn the mic off</source>
        <translation>%1 to turn the mic off</translation>
    </message>
    <message id="zop.micoff.hud.off">
        <source>Mic off · %1 to restore</source>
        <translation>Mic off · %1 to restore</translation>
    </message>
    <message id="zop.micoff.hud.off.click">
        <source>Mic off · click to restore</source>
        <translation>Mic off · click to restore</translation>
    </message>
    <message id="zop.micoff.hud.hint">
        <source>%1 to turn the mic off · Esc to end the call</source>
        <translation>%1 to turn the mic off · Esc to end the call</translation>
    </message>
    <message id="zop.micoff.hud.hint.click">
        <source>Click the mic to turn it off · Esc to end the call</source>
        <translation>Click the mic to turn it off · Esc to end the call</translation>
    </message>
    <message id="zop.hud.end_call">
        <source>End call</source>
        <translation>End call</translation>
    </message>
    <message id="island.approval.allow">
        <source>Allow</source>
        <translation>Allow</translation>
    </message>
    <message id="island.approval.deny">
        <source>Deny</source>
        <translation>Deny</translation>
    </message>
    <message id="island.approval.error">
        <source>Not sent. Try again.</source>
        <translation>Not sent. Try again.</translation>
    </message>
    <message id="island.question.skipError">
        <source>Couldn’t skip this question. Try again.</source>
        <translation>Couldn’t skip this question. Try again.</translation>
    </message>
    <message id="island.pending.dismiss">
        <source>Not now</source>
        <translation>Not now</translation>
    </message>
    <message id="island.pending.showAll">
        <source>Show all tasks</source>
        <translation>Show all tasks</translation>
    </message>
    <message id="island.empty">
        <source>No tasks right now</source>
        <translation>No tasks right now</translation>
    </message>
    <message id="island.mute">
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message id="island.unmute">
        <source>Unmute</source>
        <translation>Unmute</translation>
    </message>
    <message id="island.pin">
        <source>Pin</source>
        <translation>Pin</translation>
    </message>
    <message id="island.unpin">
        <source>Unpin</source>
        <translation>Unpin</translation>
    </message>
    <message id="island.settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="Agent.Create.Unavailable">
        <source>The agent could not be created: the engine is not connected.</source>
        <translation>The agent could not be created: the engine is not connected.</translation>
    </message>
    <message id="Agent.Section.Configuration">
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message id="Agent.Section.Examples">
        <source>Examples</source>
        <translation>Examples</translation>
    </message>
    <message id="Agent.Section.Profile">
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message id="Agent.Section.StarterPrompts">
        <source>Starter prompts</source>
        <translation>Starter prompts</translation>
    </message>
    <message id="Agent.Bubble.Profile">
        <source>Here&apos;s what I&apos;m good at.</source>
        <translation>Here&apos;s what I&apos;m good at.</translation>
    </message>
    <message id="Agent.Bubble.StarterPrompts">
        <source>Pick one and I&apos;ll get started.</source>
        <translation>Pick one and I&apos;ll get started.</translation>
    </message>
    <message id="Agent.Bubble.Chat">
        <source>Let&apos;s chat!</source>
        <translation>Let&apos;s chat!</translation>
    </message>
    <message id="All">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="Always approve">
        <source>Always approve</source>
        <translation>Always approve</translation>
    </message>
    <message id="Always ask">
        <source>Always ask</source>
        <translation>Always ask</translation>
    </message>
    <message id="Builtin">
        <source>Builtin</source>
        <translation>Builtin</translation>
    </message>
    <message id="Chat">
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message id="Configuration">
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message id="Copied to clipboard">
        <source>Copied to clipboard</source>
        <translation>Copied to clipboard</translation>
    </message>
    <message id="Creating…">
        <source>Creating…</source>
        <translation>Creating…</translation>
    </message>
    <message id="Custom">
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message id="Customized">
        <source>Customized</source>
        <translation>Customized</translation>
    </message>
    <message id="Customize.Agents">
        <source>Agents</source>
        <translation>Agents</translation>
    </message>
    <message id="Customize.Commands">
        <source>Commands</source>
        <translation>Commands</translation>
    </message>
    <message id="Customize.MemoryEnabled">
        <source>Memory enabled</source>
        <translation>Memory enabled</translation>
    </message>
    <message id="Customize.Skills">
        <source>Skills</source>
        <translation>Skills</translation>
    </message>
    <message id="Customize.WorkforceSummary">
        <source>%1 official · %2 custom · %3 with memory</source>
        <translation>%1 official · %2 custom · %3 with memory</translation>
    </message>
    <message id="Done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="Follow user&apos;s language">
        <source>Follow user&apos;s language</source>
        <translation>Follow user&apos;s language</translation>
    </message>
    <message id="Inherit">
        <source>Inherit</source>
        <translation>Inherit</translation>
    </message>
    <message id="Inherit global default">
        <source>Inherit global default</source>
        <translation>Inherit global default</translation>
    </message>
    <message id="New Agent">
        <source>New Agent</source>
        <translation>New Agent</translation>
    </message>
    <message id="No matches">
        <source>No matches</source>
        <translation>No matches</translation>
    </message>
    <message id="No skills attached">
        <source>No skills attached</source>
        <translation>No skills attached</translation>
    </message>
    <message id="None">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="Reset to Default">
        <source>Reset to Default</source>
        <translation>Reset to Default</translation>
    </message>
    <message id="View full">
        <source>View full</source>
        <translation>View full</translation>
    </message>
    <message id="You&apos;ll configure the system prompt, model, tools, and other settings on the next screen.">
        <source>You&apos;ll configure the system prompt, model, tools, and other settings on the next screen.</source>
        <translation>You&apos;ll configure the system prompt, model, tools, and other settings on the next screen.</translation>
    </message>
    <message id="ClaudeMigrate.Title">
        <source>Import from Claude Code</source>
        <translation>Import from Claude Code</translation>
    </message>
    <message id="ClaudeMigrate.Loading">
        <source>Reading your Claude Code setup…</source>
        <translation>Reading your Claude Code setup…</translation>
    </message>
    <message id="ClaudeMigrate.Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="ClaudeMigrate.Import">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="ClaudeMigrate.Done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="ClaudeMigrate.Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="ClaudeMigrate.Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="ClaudeMigrate.Preview.StaleNotice">
        <source>Your Claude Code files changed, so this is a new plan. Please review it again.</source>
        <translation>Your Claude Code files changed, so this is a new plan. Please review it again.</translation>
    </message>
    <message id="ClaudeMigrate.Preview.WeWillImport">
        <source>We will import:</source>
        <translation>We will import:</translation>
    </message>
    <message id="ClaudeMigrate.Preview.WeWillSkip">
        <source>We will skip (already present):</source>
        <translation>We will skip (already present):</translation>
    </message>
    <message id="ClaudeMigrate.Preview.NoSecretsCopied">
        <source>No secrets are copied. MCP servers that need API keys are imported switched off.</source>
        <translation>No secrets are copied. MCP servers that need API keys are imported switched off.</translation>
    </message>
    <message id="ClaudeMigrate.Category.GlobalRules">
        <source>Global rules (CLAUDE.md)</source>
        <translation>Global rules (CLAUDE.md)</translation>
    </message>
    <message id="ClaudeMigrate.Applying">
        <source>Importing…</source>
        <translation>Importing…</translation>
    </message>
    <message id="ClaudeMigrate.Applying.DoNotQuit">
        <source>Please keep Vantor open until the import finishes.</source>
        <translation>Please keep Vantor open until the import finishes.</translation>
    </message>
    <message id="ClaudeMigrate.Result.Title">
        <source>Import complete</source>
        <translation>Import complete</translation>
    </message>
    <message id="ClaudeMigrate.Result.PartialTitle">
        <source>Import partly complete</source>
        <translation>Import partly complete</translation>
    </message>
    <message id="ClaudeMigrate.Result.PartialBanner">
        <source>Some items could not be imported; the rest were.</source>
        <translation>Some items could not be imported; the rest were.</translation>
    </message>
    <message id="ClaudeMigrate.Imported.Skills">
        <source>Skills</source>
        <translation>Skills</translation>
    </message>
    <message id="ClaudeMigrate.Imported.Agents">
        <source>Agents</source>
        <translation>Agents</translation>
    </message>
    <message id="ClaudeMigrate.Imported.Commands">
        <source>Commands</source>
        <translation>Commands</translation>
    </message>
    <message id="ClaudeMigrate.Imported.CommandsAsSkills">
        <source>(as skills)</source>
        <translation>(as skills)</translation>
    </message>
    <message id="ClaudeMigrate.Imported.GlobalRules">
        <source>Global rules</source>
        <translation>Global rules</translation>
    </message>
    <message id="ClaudeMigrate.Imported.MCPServers">
        <source>MCP servers</source>
        <translation>MCP servers</translation>
    </message>
    <message id="ClaudeMigrate.Result.FailedOn %@ %@: %@">
        <source>Failed on %1 %2: %3</source>
        <translation>Failed on %1 %2: %3</translation>
    </message>
    <message id="ClaudeMigrate.Result.MCPDisabledHeader">
        <source>Some MCP servers were imported switched off</source>
        <translation>Some MCP servers were imported switched off</translation>
    </message>
    <message id="ClaudeMigrate.Result.NeedsAPIKey">
        <source>These need an API key:</source>
        <translation>These need an API key:</translation>
    </message>
    <message id="ClaudeMigrate.Result.NeedsReconfig">
        <source>These need to be set up again:</source>
        <translation>These need to be set up again:</translation>
    </message>
    <message id="ClaudeMigrate.Result.GlobalRulesInherit">
        <source>Your agents now follow your global rules.</source>
        <translation>Your agents now follow your global rules.</translation>
    </message>
    <message id="ClaudeMigrate.Failed.Title">
        <source>Import failed</source>
        <translation>Import failed</translation>
    </message>
    <message id="ClaudeMigrate.Count.Yes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="ClaudeMigrate.Count.No">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="ClaudeMigrate.Count.Partial %lld/%lld">
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message id="ClaudeMigrate.Error.NothingFound">
        <source>No Claude Code setup was found on this computer.</source>
        <translation>No Claude Code setup was found on this computer.</translation>
    </message>
    <message id="ClaudeMigrate.Error.EngineOutdated">
        <source>Vantor Engine is out of date and can't import yet. Update it and try again.</source>
        <translation>Vantor Engine is out of date and can't import yet. Update it and try again.</translation>
    </message>
    <message id="ClaudeMigrate.Error.InProgress">
        <source>Another import is already running. Please wait for it to finish.</source>
        <translation>Another import is already running. Please wait for it to finish.</translation>
    </message>
    <message id="ClaudeMigrate.Error.PlanLost">
        <source>The import plan is no longer available. Please try again.</source>
        <translation>The import plan is no longer available. Please try again.</translation>
    </message>
    <message id="ClaudeMigrate.Error.PlanStaleRetry">
        <source>Your Claude Code files keep changing. Please try again once they settle.</source>
        <translation>Your Claude Code files keep changing. Please try again once they settle.</translation>
    </message>
    <message id="ClaudeMigrate.Error.ApplyFailed">
        <source>The import failed:</source>
        <translation>The import failed:</translation>
    </message>
    <message id="ClaudeMigrate.Error.UnknownResult">
        <source>The engine reported an unexpected result</source>
        <translation>The engine reported an unexpected result</translation>
    </message>
    <message id="ClaudeMigrate.Error.Generic">
        <source>Something went wrong. Please try again.</source>
        <translation>Something went wrong. Please try again.</translation>
    </message>
    <message id="Your Claude Code files changed since we previewed.">
        <source>Your Claude Code files changed since we previewed.</source>
        <translation>Your Claude Code files changed since we previewed.</translation>
    </message>
    <message id="Import failed: %1">
        <source>Import failed: %1</source>
        <translation>Import failed: %1</translation>
    </message>
    <message id="Daemon error (%1): %2">
        <source>Daemon error (%1): %2</source>
        <translation>Daemon error (%1): %2</translation>
    </message>
    <message id="Nothing found to import from Claude Code.">
        <source>Nothing found to import from Claude Code.</source>
        <translation>Nothing found to import from Claude Code.</translation>
    </message>
    <message id="Import plan was lost. Please run preview again.">
        <source>Import plan was lost. Please run preview again.</source>
        <translation>Import plan was lost. Please run preview again.</translation>
    </message>
    <message id="Import plan expired. Please run preview again.">
        <source>Import plan expired. Please run preview again.</source>
        <translation>Import plan expired. Please run preview again.</translation>
    </message>
    <message id="Another import is already running. Please wait.">
        <source>Another import is already running. Please wait.</source>
        <translation>Another import is already running. Please wait.</translation>
    </message>
    <message id="Vantor Engine is out of date and doesn't support import yet.">
        <source>Vantor Engine is out of date and doesn't support import yet.</source>
        <translation>Vantor Engine is out of date and doesn't support import yet.</translation>
    </message>
    <message id="ClaudeMigrate.Category.Skills.%lld" numerus="yes">
        <source>%n skills</source>
        <translation>
            <numerusform>%n skill</numerusform>
            <numerusform>%n skills</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.Agents.%lld" numerus="yes">
        <source>%n agents</source>
        <translation>
            <numerusform>%n agent</numerusform>
            <numerusform>%n agents</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.Commands.%lld" numerus="yes">
        <source>%n commands (as skills)</source>
        <translation>
            <numerusform>%n command (as a skill)</numerusform>
            <numerusform>%n commands (as skills)</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.MCPServers.%lld" numerus="yes">
        <source>%n MCP servers</source>
        <translation>
            <numerusform>%n MCP server</numerusform>
            <numerusform>%n MCP servers</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.MCPServers.NeedKeys.%lld.%lld" numerus="yes">
        <source>%n MCP servers (%1 need API keys)</source>
        <translation>
            <numerusform>%n MCP server (%1 need API keys)</numerusform>
            <numerusform>%n MCP servers (%1 need API keys)</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Result.SkippedHeader %lld" numerus="yes">
        <source>Skipped %n items:</source>
        <translation>
            <numerusform>Skipped %n item:</numerusform>
            <numerusform>Skipped %n items:</numerusform>
        </translation>
    </message>
    <message id="Working">
        <source>Working</source>
        <translation>Working</translation>
    </message>
    <message id="Observe">
        <source>Observe</source>
        <translation>Observe</translation>
    </message>
    <message id="Focus app">
        <source>Focus app</source>
        <translation>Focus app</translation>
    </message>
    <message id="Launch app">
        <source>Launch app</source>
        <translation>Launch app</translation>
    </message>
    <message id="Click">
        <source>Click</source>
        <translation>Click</translation>
    </message>
    <message id="Press">
        <source>Press</source>
        <translation>Press</translation>
    </message>
    <message id="Secondary click">
        <source>Secondary click</source>
        <translation>Secondary click</translation>
    </message>
    <message id="Move pointer">
        <source>Move pointer</source>
        <translation>Move pointer</translation>
    </message>
    <message id="Drag">
        <source>Drag</source>
        <translation>Drag</translation>
    </message>
    <message id="Select text">
        <source>Select text</source>
        <translation>Select text</translation>
    </message>
    <message id="Set value">
        <source>Set value</source>
        <translation>Set value</translation>
    </message>
    <message id="Type text">
        <source>Type text</source>
        <translation>Type text</translation>
    </message>
    <message id="Press key">
        <source>Press key</source>
        <translation>Press key</translation>
    </message>
    <message id="Keyboard shortcut">
        <source>Keyboard shortcut</source>
        <translation>Keyboard shortcut</translation>
    </message>
    <message id="Scroll">
        <source>Scroll</source>
        <translation>Scroll</translation>
    </message>
    <message id="Wait">
        <source>Wait</source>
        <translation>Wait</translation>
    </message>
    <message id="Capture">
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message id="Inspect image">
        <source>Inspect image</source>
        <translation>Inspect image</translation>
    </message>
    <message id="Unknown app">
        <source>Unknown app</source>
        <translation>Unknown app</translation>
    </message>
    <message id="Computer">
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message id="Projects.Editor.CreateTitle">
        <source>New Project</source>
        <translation>New Project</translation>
    </message>
    <message id="Projects.Editor.EditTitle">
        <source>Edit Project</source>
        <translation>Edit Project</translation>
    </message>
    <message id="Projects.Editor.Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="Projects.Editor.NamePlaceholder">
        <source>Project name</source>
        <translation>Project name</translation>
    </message>
    <message id="Projects.Editor.Description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="Projects.Editor.DescriptionPlaceholder">
        <source>What is this project about?</source>
        <translation>What is this project about?</translation>
    </message>
    <message id="Projects.Editor.ThemeColor">
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message id="Projects.Editor.CustomColor">
        <source>Custom color</source>
        <translation>Custom color</translation>
    </message>
    <message id="Projects.Editor.Icon">
        <source>Icon</source>
        <translation>Icon</translation>
    </message>
    <message id="Projects.Editor.Instructions">
        <source>Instructions</source>
        <translation>Instructions</translation>
    </message>
    <message id="Projects.Editor.InstructionsCaption">
        <source>Every task in this project follows these instructions.</source>
        <translation>Every task in this project follows these instructions.</translation>
    </message>
    <message id="Projects.Editor.Memory">
        <source>Memory</source>
        <translation>Memory</translation>
    </message>
    <message id="Projects.Editor.MemoryCaption">
        <source>What the agent remembers about this project. You can correct it here.</source>
        <translation>What the agent remembers about this project. You can correct it here.</translation>
    </message>
    <message id="Projects.Editor.Save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="Projects.Editor.Saving">
        <source>Saving…</source>
        <translation>Saving…</translation>
    </message>
    <message id="Projects.Editor.SaveFailed">
        <source>The project could not be saved.</source>
        <translation>The project could not be saved.</translation>
    </message>
    <message id="Projects.Delete.Title">
        <source>Delete Project?</source>
        <translation>Delete Project?</translation>
    </message>
    <message id="Projects.Delete.Message">
        <source>“%1” will be deleted. Its chats stay, outside any project.</source>
        <translation>“%1” will be deleted. Its chats stay, outside any project.</translation>
    </message>
    <message id="Projects.Delete.Confirm">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="Projects.Delete.Toast">
        <source>Project deleted</source>
        <translation>Project deleted</translation>
    </message>
    <message id="Projects.New">
        <source>New Project</source>
        <translation>New Project</translation>
    </message>
    <message id="Projects.Empty.Title">
        <source>No projects yet</source>
        <translation>No projects yet</translation>
    </message>
    <message id="Projects.Empty.Subtitle">
        <source>Group related chats with shared instructions and memory.</source>
        <translation>Group related chats with shared instructions and memory.</translation>
    </message>
    <message id="Projects.LoadFailed">
        <source>Projects could not be loaded</source>
        <translation>Projects could not be loaded</translation>
    </message>
    <message id="Projects.Move.NoMatches">
        <source>No matching projects</source>
        <translation>No matching projects</translation>
    </message>
    <message id="Projects.Move.SearchPlaceholder">
        <source>Search projects</source>
        <translation>Search projects</translation>
    </message>
    <message id="Projects.Detail.SelectPrompt">
        <source>Select a project</source>
        <translation>Select a project</translation>
    </message>
    <message id="Projects.Card.ChatCount" numerus="yes">
        <source>%Ln chats</source>
        <translation>
            <numerusform>%Ln chat</numerusform>
            <numerusform>%Ln chats</numerusform>
        </translation>
    </message>
    <message id="Active hours">
        <source>Active hours</source>
        <translation>Active hours</translation>
    </message>
    <message id="Add Command">
        <source>Add Command</source>
        <translation>Add Command</translation>
    </message>
    <message id="Add Watch Path">
        <source>Add Watch Path</source>
        <translation>Add Watch Path</translation>
    </message>
    <message id="Agent default">
        <source>Agent default</source>
        <translation>Agent default</translation>
    </message>
    <message id="Agent reacts to file changes in these directories. Glob is optional (empty = all files).">
        <source>Agent reacts to file changes in these directories. Glob is optional (empty = all files).</source>
        <translation>Agent reacts to file changes in these directories. Glob is optional (empty = all files).</translation>
    </message>
    <message id="Agent-scoped slash commands. Name becomes /name in chat.">
        <source>Agent-scoped slash commands. Name becomes /name in chat.</source>
        <translation>Agent-scoped slash commands. Name becomes /name in chat.</translation>
    </message>
    <message id="Allow list">
        <source>Allow list</source>
        <translation>Allow list</translation>
    </message>
    <message id="Always replies in the user&apos;s language, even if the global default is locked">
        <source>Always replies in the user&apos;s language, even if the global default is locked</source>
        <translation>Always replies in the user&apos;s language, even if the global default is locked</translation>
    </message>
    <message id="Balanced">
        <source>Balanced</source>
        <translation>Balanced</translation>
    </message>
    <message id="Browse…">
        <source>Browse…</source>
        <translation>Browse…</translation>
    </message>
    <message id="Choose Avatar">
        <source>Choose Avatar</source>
        <translation>Choose Avatar</translation>
    </message>
    <message id="Choose a directory to watch for file changes">
        <source>Choose a directory to watch for file changes</source>
        <translation>Choose a directory to watch for file changes</translation>
    </message>
    <message id="Choose avatar image">
        <source>Choose avatar image</source>
        <translation>Choose avatar image</translation>
    </message>
    <message id="Choose the MCP servers this agent can use.">
        <source>Choose the MCP servers this agent can use.</source>
        <translation>Choose the MCP servers this agent can use.</translation>
    </message>
    <message id="Choose which skills this agent can use.">
        <source>Choose which skills this agent can use.</source>
        <translation>Choose which skills this agent can use.</translation>
    </message>
    <message id="Colors">
        <source>Colors</source>
        <translation>Colors</translation>
    </message>
    <message id="Deep">
        <source>Deep</source>
        <translation>Deep</translation>
    </message>
    <message id="Deny list">
        <source>Deny list</source>
        <translation>Deny list</translation>
    </message>
    <message id="Effort">
        <source>Effort</source>
        <translation>Effort</translation>
    </message>
    <message id="Effort.Light">
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message id="Enabled">
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message id="Filter skills">
        <source>Filter skills</source>
        <translation>Filter skills</translation>
    </message>
    <message id="Goals (HEARTBEAT.md)">
        <source>Goals (HEARTBEAT.md)</source>
        <translation>Goals (HEARTBEAT.md)</translation>
    </message>
    <message id="Images">
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message id="Inherit all">
        <source>Inherit all</source>
        <translation>Inherit all</translation>
    </message>
    <message id="Inherit global servers">
        <source>Inherit global servers</source>
        <translation>Inherit global servers</translation>
    </message>
    <message id="Inherit uses global setting. Override controls whether this agent asks before running tools.">
        <source>Inherit uses global setting. Override controls whether this agent asks before running tools.</source>
        <translation>Inherit uses global setting. Override controls whether this agent asks before running tools.</translation>
    </message>
    <message id="Inheriting global default">
        <source>Inheriting global default</source>
        <translation>Inheriting global default</translation>
    </message>
    <message id="Interval">
        <source>Interval</source>
        <translation>Interval</translation>
    </message>
    <message id="Large">
        <source>Large</source>
        <translation>Large</translation>
    </message>
    <message id="Large tier info">
        <source>Large tier info</source>
        <translation>Large tier info</translation>
    </message>
    <message id="Large uses a stronger model: higher quality, higher cost.">
        <source>Large uses a stronger model: higher quality, higher cost.</source>
        <translation>Large uses a stronger model: higher quality, higher cost.</translation>
    </message>
    <message id="Max">
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message id="Medium">
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message id="Mode">
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message id="No MCP servers enabled — add them in Integrations › MCP">
        <source>No MCP servers enabled — add them in Integrations › MCP</source>
        <translation>No MCP servers enabled — add them in Integrations › MCP</translation>
    </message>
    <message id="No folder selected">
        <source>No folder selected</source>
        <translation>No folder selected</translation>
    </message>
    <message id="No skills installed — install skills from the Skills page">
        <source>No skills installed — install skills from the Skills page</source>
        <translation>No skills installed — install skills from the Skills page</translation>
    </message>
    <message id="No skills match “%1”">
        <source>No skills match “%1”</source>
        <translation>No skills match “%1”</translation>
    </message>
    <message id="No skills selected">
        <source>No skills selected</source>
        <translation>No skills selected</translation>
    </message>
    <message id="Ongoing goals and priorities. If empty, heartbeat runs are skipped.">
        <source>Ongoing goals and priorities. If empty, heartbeat runs are skipped.</source>
        <translation>Ongoing goals and priorities. If empty, heartbeat runs are skipped.</translation>
    </message>
    <message id="Point to specific project folders, not broad directories like ~/Code. Large trees with node_modules or build artifacts can exhaust system resources.">
        <source>Point to specific project folders, not broad directories like ~/Code. Large trees with node_modules or build artifacts can exhaust system resources.</source>
        <translation>Point to specific project folders, not broad directories like ~/Code. Large trees with node_modules or build artifacts can exhaust system resources.</translation>
    </message>
    <message id="Remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="ResponseDetail.Balanced">
        <source>Balanced</source>
        <translation>Balanced</translation>
    </message>
    <message id="ResponseDetail.Concise">
        <source>Concise</source>
        <translation>Concise</translation>
    </message>
    <message id="ResponseDetail.Detailed">
        <source>Detailed</source>
        <translation>Detailed</translation>
    </message>
    <message id="ResponseDetail.Title">
        <source>Response detail</source>
        <translation>Response detail</translation>
    </message>
    <message id="Select Skills…">
        <source>Select Skills…</source>
        <translation>Select Skills…</translation>
    </message>
    <message id="Small">
        <source>Small</source>
        <translation>Small</translation>
    </message>
    <message id="Upload Image">
        <source>Upload Image</source>
        <translation>Upload Image</translation>
    </message>
    <message id="e.g. *.go">
        <source>e.g. *.go</source>
        <translation>e.g. *.go</translation>
    </message>
    <message id="name">
        <source>name</source>
        <translation>name</translation>
    </message>
    <message id="prompt template">
        <source>prompt template</source>
        <translation>prompt template</translation>
    </message>
    <message id="Tier">
        <source>Tier</source>
        <translation>Tier</translation>
    </message>
    <message id="Loading…">
        <source>Loading…</source>
        <translation>Loading…</translation>
    </message>
    <message id="Loading">
        <source>Loading</source>
        <translation>Loading</translation>
    </message>
    <message id="Connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="Not connected">
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message id="Idle">
        <source>Idle</source>
        <translation>Idle</translation>
    </message>
    <message id="Slack">
        <source>Slack</source>
        <translation>Slack</translation>
    </message>
    <message id="LINE">
        <source>LINE</source>
        <translation>LINE</translation>
    </message>
    <message id="Lark">
        <source>Lark</source>
        <translation>Lark</translation>
    </message>
    <message id="Feishu">
        <source>Feishu</source>
        <translation>Feishu</translation>
    </message>
    <message id="WeCom">
        <source>WeCom</source>
        <translation>WeCom</translation>
    </message>
    <message id="WeChat">
        <source>WeChat</source>
        <translation>WeChat</translation>
    </message>
    <message id="Microsoft Teams">
        <source>Microsoft Teams</source>
        <translation>Microsoft Teams</translation>
    </message>
    <message id="Map Slack channels to agents">
        <source>Map Slack channels to agents</source>
        <translation>Map Slack channels to agents</translation>
    </message>
    <message id="Link your LINE account">
        <source>Link your LINE account</source>
        <translation>Link your LINE account</translation>
    </message>
    <message id="Register Lark bots for group chats">
        <source>Register Lark bots for group chats</source>
        <translation>Register Lark bots for group chats</translation>
    </message>
    <message id="Register Feishu bots for group chats">
        <source>Register Feishu bots for group chats</source>
        <translation>Register Feishu bots for group chats</translation>
    </message>
    <message id="Register WeCom smart bots">
        <source>Register WeCom smart bots</source>
        <translation>Register WeCom smart bots</translation>
    </message>
    <message id="Scan to link your personal WeChat">
        <source>Scan to link your personal WeChat</source>
        <translation>Scan to link your personal WeChat</translation>
    </message>
    <message id="Connect Teams conversations to agents">
        <source>Connect Teams conversations to agents</source>
        <translation>Connect Teams conversations to agents</translation>
    </message>
    <message id="Waiting for OAuth…">
        <source>Waiting for OAuth…</source>
        <translation>Waiting for OAuth…</translation>
    </message>
    <message id="Connecting">
        <source>Connecting</source>
        <translation>Connecting</translation>
    </message>
    <message id="Unavailable">
        <source>Unavailable</source>
        <translation>Unavailable</translation>
    </message>
    <message id="Checking status…">
        <source>Checking status…</source>
        <translation>Checking status…</translation>
    </message>
    <message id="1 workspace">
        <source>1 workspace</source>
        <translation>1 workspace</translation>
    </message>
    <message id="%d workspaces">
        <source>%d workspaces</source>
        <translation>%d workspaces</translation>
    </message>
    <message id="1 connection">
        <source>1 connection</source>
        <translation>1 connection</translation>
    </message>
    <message id="%d connections">
        <source>%d connections</source>
        <translation>%d connections</translation>
    </message>
    <message id="1 bot">
        <source>1 bot</source>
        <translation>1 bot</translation>
    </message>
    <message id="%d bots">
        <source>%d bots</source>
        <translation>%d bots</translation>
    </message>
    <message id="1 account">
        <source>1 account</source>
        <translation>1 account</translation>
    </message>
    <message id="%d accounts">
        <source>%d accounts</source>
        <translation>%d accounts</translation>
    </message>
    <message id="1 conversation">
        <source>1 conversation</source>
        <translation>1 conversation</translation>
    </message>
    <message id="%d conversations">
        <source>%d conversations</source>
        <translation>%d conversations</translation>
    </message>
    <message id="Default agent">
        <source>Default agent</source>
        <translation>Default agent</translation>
    </message>
    <message id="Channels refreshed">
        <source>Channels refreshed</source>
        <translation>Channels refreshed</translation>
    </message>
    <message id="Failed to refresh channels">
        <source>Failed to refresh channels</source>
        <translation>Failed to refresh channels</translation>
    </message>
    <message id="Bot deleted">
        <source>Bot deleted</source>
        <translation>Bot deleted</translation>
    </message>
    <message id="Failed to delete bot">
        <source>Failed to delete bot</source>
        <translation>Failed to delete bot</translation>
    </message>
    <message id="Failed to delete bot — please try again">
        <source>Failed to delete bot — please try again</source>
        <translation>Failed to delete bot — please try again</translation>
    </message>
    <message id="Failed to delete WeCom bot">
        <source>Failed to delete WeCom bot</source>
        <translation>Failed to delete WeCom bot</translation>
    </message>
    <message id="Failed to delete WeCom bot — please try again">
        <source>Failed to delete WeCom bot — please try again</source>
        <translation>Failed to delete WeCom bot — please try again</translation>
    </message>
    <message id="WeCom bot deleted">
        <source>WeCom bot deleted</source>
        <translation>WeCom bot deleted</translation>
    </message>
    <message id="Failed to disconnect WeChat account">
        <source>Failed to disconnect WeChat account</source>
        <translation>Failed to disconnect WeChat account</translation>
    </message>
    <message id="Failed to disconnect WeChat account — please try again">
        <source>Failed to disconnect WeChat account — please try again</source>
        <translation>Failed to disconnect WeChat account — please try again</translation>
    </message>
    <message id="WeChat account disconnected">
        <source>WeChat account disconnected</source>
        <translation>WeChat account disconnected</translation>
    </message>
    <message id="Failed to delete Teams bot">
        <source>Failed to delete Teams bot</source>
        <translation>Failed to delete Teams bot</translation>
    </message>
    <message id="Failed to delete Teams bot — please try again">
        <source>Failed to delete Teams bot — please try again</source>
        <translation>Failed to delete Teams bot — please try again</translation>
    </message>
    <message id="Teams bot deleted">
        <source>Teams bot deleted</source>
        <translation>Teams bot deleted</translation>
    </message>
    <message id="Failed to disconnect Teams conversation">
        <source>Failed to disconnect Teams conversation</source>
        <translation>Failed to disconnect Teams conversation</translation>
    </message>
    <message id="Failed to disconnect Teams conversation — please try again">
        <source>Failed to disconnect Teams conversation — please try again</source>
        <translation>Failed to disconnect Teams conversation — please try again</translation>
    </message>
    <message id="Teams conversation disconnected">
        <source>Teams conversation disconnected</source>
        <translation>Teams conversation disconnected</translation>
    </message>
    <message id="Failed to disconnect LINE">
        <source>Failed to disconnect LINE</source>
        <translation>Failed to disconnect LINE</translation>
    </message>
    <message id="Failed to disconnect LINE — please try again">
        <source>Failed to disconnect LINE — please try again</source>
        <translation>Failed to disconnect LINE — please try again</translation>
    </message>
    <message id="LINE disconnected">
        <source>LINE disconnected</source>
        <translation>LINE disconnected</translation>
    </message>
    <message id="Loading channels…">
        <source>Loading channels…</source>
        <translation>Loading channels…</translation>
    </message>
    <message id="No channels found">
        <source>No channels found</source>
        <translation>No channels found</translation>
    </message>
    <message id="bot not in channel">
        <source>bot not in channel</source>
        <translation>bot not in channel</translation>
    </message>
    <message id="Set agent">
        <source>Set agent</source>
        <translation>Set agent</translation>
    </message>
    <message id="Disconnect">
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message id="Refresh">
        <source>Refresh</source>
        <extracomment>Refresh Slack channels button</extracomment>
        <translation>Refresh</translation>
    </message>
    <message id="Add Workspace">
        <source>Add Workspace</source>
        <translation>Add Workspace</translation>
    </message>
    <message id="Connect Workspace">
        <source>Connect Workspace</source>
        <translation>Connect Workspace</translation>
    </message>
    <message id="Delete bot?">
        <source>Delete bot?</source>
        <translation>Delete bot?</translation>
    </message>
    <message id="This removes the bot install and stops inbound subscriptions for it.">
        <source>This removes the bot install and stops inbound subscriptions for it.</source>
        <translation>This removes the bot install and stops inbound subscriptions for it.</translation>
    </message>
    <message id="Disconnect workspace?">
        <source>Disconnect workspace?</source>
        <translation>Disconnect workspace?</translation>
    </message>
    <message id="This will remove the Slack connection and all channel mappings for this workspace.">
        <source>This will remove the Slack connection and all channel mappings for this workspace.</source>
        <translation>This will remove the Slack connection and all channel mappings for this workspace.</translation>
    </message>
    <message id="Disconnect Feishu workspace?">
        <source>Disconnect Feishu workspace?</source>
        <translation>Disconnect Feishu workspace?</translation>
    </message>
    <message id="This will remove the Feishu connection and all channel mappings for this workspace.">
        <source>This will remove the Feishu connection and all channel mappings for this workspace.</source>
        <translation>This will remove the Feishu connection and all channel mappings for this workspace.</translation>
    </message>
    <message id="Delete WeCom bot?">
        <source>Delete WeCom bot?</source>
        <translation>Delete WeCom bot?</translation>
    </message>
    <message id="This removes the bot install and stops inbound WeCom subscriptions for it.">
        <source>This removes the bot install and stops inbound WeCom subscriptions for it.</source>
        <translation>This removes the bot install and stops inbound WeCom subscriptions for it.</translation>
    </message>
    <message id="Disconnect WeChat account?">
        <source>Disconnect WeChat account?</source>
        <translation>Disconnect WeChat account?</translation>
    </message>
    <message id="This unlinks the WeChat account and stops inbound messages for it. You can reconnect anytime.">
        <source>This unlinks the WeChat account and stops inbound messages for it. You can reconnect anytime.</source>
        <translation>This unlinks the WeChat account and stops inbound messages for it. You can reconnect anytime.</translation>
    </message>
    <message id="Delete Teams bot?">
        <source>Delete Teams bot?</source>
        <translation>Delete Teams bot?</translation>
    </message>
    <message id="This removes the bot registration and disconnects every Teams conversation bound to it.">
        <source>This removes the bot registration and disconnects every Teams conversation bound to it.</source>
        <translation>This removes the bot registration and disconnects every Teams conversation bound to it.</translation>
    </message>
    <message id="Disconnect conversation?">
        <source>Disconnect conversation?</source>
        <translation>Disconnect conversation?</translation>
    </message>
    <message id="Messages from this Teams conversation will no longer reach Vantor. You can reconnect anytime.">
        <source>Messages from this Teams conversation will no longer reach Vantor. You can reconnect anytime.</source>
        <translation>Messages from this Teams conversation will no longer reach Vantor. You can reconnect anytime.</translation>
    </message>
    <message id="Disconnect LINE?">
        <source>Disconnect LINE?</source>
        <translation>Disconnect LINE?</translation>
    </message>
    <message id="This unlinks your LINE account from Vantor. You can reconnect anytime.">
        <source>This unlinks your LINE account from Vantor. You can reconnect anytime.</source>
        <translation>This unlinks your LINE account from Vantor. You can reconnect anytime.</translation>
    </message>
    <message id="Billing is still connecting. Please try again.">
        <source>Billing is still connecting. Please try again.</source>
        <translation>Billing is still connecting. Please try again.</translation>
    </message>
    <message id="Received an invalid billing URL from the server.">
        <source>Received an invalid billing URL from the server.</source>
        <translation>Received an invalid billing URL from the server.</translation>
    </message>
    <message id="Received an invalid billing response from the server.">
        <source>Received an invalid billing response from the server.</source>
        <translation>Received an invalid billing response from the server.</translation>
    </message>
    <message id="Upgraded to %1">
        <source>Upgraded to %1</source>
        <translation>Upgraded to %1</translation>
    </message>
    <message id="Plan changed to %1">
        <source>Plan changed to %1</source>
        <translation>Plan changed to %1</translation>
    </message>
    <message id="Downgrade to %1 scheduled — you stay on %2 until your current period ends">
        <source>Downgrade to %1 scheduled — you stay on %2 until your current period ends</source>
        <translation>Downgrade to %1 scheduled — you stay on %2 until your current period ends</translation>
    </message>
    <message id="Downgrade cancelled — staying on %1">
        <source>Downgrade cancelled — staying on %1</source>
        <translation>Downgrade cancelled — staying on %1</translation>
    </message>
    <message id="You're already on the %1 plan">
        <source>You're already on the %1 plan</source>
        <translation>You're already on the %1 plan</translation>
    </message>
    <message id="Switched to %1 — the prorated difference was charged to your card">
        <source>Switched to %1 — the prorated difference was charged to your card</source>
        <translation>Switched to %1 — the prorated difference was charged to your card</translation>
    </message>
    <message id="We couldn't complete that just now. Please try again later.">
        <source>We couldn't complete that just now. Please try again later.</source>
        <translation>We couldn't complete that just now. Please try again later.</translation>
    </message>
    <message id="Credits added to your balance">
        <source>Credits added to your balance</source>
        <translation>Credits added to your balance</translation>
    </message>
    <message id="A saved card is required. Complete a credit purchase first to enable auto-refill.">
        <source>A saved card is required. Complete a credit purchase first to enable auto-refill.</source>
        <translation>A saved card is required. Complete a credit purchase first to enable auto-refill.</translation>
    </message>
    <message id="No billing account is linked to this subscription. Please contact support.">
        <source>No billing account is linked to this subscription. Please contact support.</source>
        <translation>No billing account is linked to this subscription. Please contact support.</translation>
    </message>
    <message id="Disconnecting…">
        <source>Disconnecting…</source>
        <translation>Disconnecting…</translation>
    </message>
    <message id="Update the engine to connect">
        <source>Update the engine to connect</source>
        <translation>Update the engine to connect</translation>
    </message>
    <message id="Connected, syncing tools…">
        <source>Connected, syncing tools…</source>
        <translation>Connected, syncing tools…</translation>
    </message>
    <message id="Disconnected, syncing tools…">
        <source>Disconnected, syncing tools…</source>
        <translation>Disconnected, syncing tools…</translation>
    </message>
    <message id="Connected, tools not ready">
        <source>Connected, tools not ready</source>
        <translation>Connected, tools not ready</translation>
    </message>
    <message id="Disconnected, tools refresh pending">
        <source>Disconnected, tools refresh pending</source>
        <translation>Disconnected, tools refresh pending</translation>
    </message>
    <message id="Access revoked — reconnect">
        <source>Access revoked — reconnect</source>
        <translation>Access revoked — reconnect</translation>
    </message>
    <message id="Authorization declined — reconnect">
        <source>Authorization declined — reconnect</source>
        <translation>Authorization declined — reconnect</translation>
    </message>
    <message id="Authorization timed out — reconnect">
        <source>Authorization timed out — reconnect</source>
        <translation>Authorization timed out — reconnect</translation>
    </message>
    <message id="Authorization cancelled — reconnect">
        <source>Authorization cancelled — reconnect</source>
        <translation>Authorization cancelled — reconnect</translation>
    </message>
    <message id="Authorization incomplete — reconnect">
        <source>Authorization incomplete — reconnect</source>
        <translation>Authorization incomplete — reconnect</translation>
    </message>
    <message id="Connection failed — reconnect">
        <source>Connection failed — reconnect</source>
        <translation>Connection failed — reconnect</translation>
    </message>
    <message id="Waiting for authorization…">
        <source>Waiting for authorization…</source>
        <translation>Waiting for authorization…</translation>
    </message>
    <message id="Ready">
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message id="Authorization pending…">
        <source>Authorization pending…</source>
        <translation>Authorization pending…</translation>
    </message>
    <message id="Integration disconnected">
        <source>Integration disconnected</source>
        <translation>Integration disconnected</translation>
    </message>
    <message id="Reconnect">
        <source>Reconnect</source>
        <translation>Reconnect</translation>
    </message>
    <message id="Request error — please update the app and try again">
        <source>Request error — please update the app and try again</source>
        <translation>Request error — please update the app and try again</translation>
    </message>
    <message id="Already connected — disconnect first, then reconnect">
        <source>Already connected — disconnect first, then reconnect</source>
        <translation>Already connected — disconnect first, then reconnect</translation>
    </message>
    <message id="Internal server error — please try again later">
        <source>Internal server error — please try again later</source>
        <translation>Internal server error — please try again later</translation>
    </message>
    <message id="Connection service error — please try again later">
        <source>Connection service error — please try again later</source>
        <translation>Connection service error — please try again later</translation>
    </message>
    <message id="Connection failed — please try again later">
        <source>Connection failed — please try again later</source>
        <translation>Connection failed — please try again later</translation>
    </message>
    <message id="Required">
        <source>Required</source>
        <translation>Required</translation>
    </message>
    <message id="Store address">
        <source>Store address</source>
        <translation>Store address</translation>
    </message>
    <message id="Salesforce address">
        <source>Salesforce address</source>
        <translation>Salesforce address</translation>
    </message>
    <message id="Site address">
        <source>Site address</source>
        <translation>Site address</translation>
    </message>
    <message id="That doesn&apos;t look like a Shopify store address — paste the URL from your Shopify admin">
        <source>That doesn&apos;t look like a Shopify store address — paste the URL from your Shopify admin</source>
        <translation>That doesn&apos;t look like a Shopify store address — paste the URL from your Shopify admin</translation>
    </message>
    <message id="That doesn&apos;t look like a Salesforce address — paste the URL from your Salesforce address bar">
        <source>That doesn&apos;t look like a Salesforce address — paste the URL from your Salesforce address bar</source>
        <translation>That doesn&apos;t look like a Salesforce address — paste the URL from your Salesforce address bar</translation>
    </message>
    <message id="That doesn&apos;t look like an Atlassian site address — paste the URL from your browser">
        <source>That doesn&apos;t look like an Atlassian site address — paste the URL from your browser</source>
        <translation>That doesn&apos;t look like an Atlassian site address — paste the URL from your browser</translation>
    </message>
    <message id="Paste your Shopify admin URL — admin.shopify.com/store/… or yourstore.myshopify.com both work">
        <source>Paste your Shopify admin URL — admin.shopify.com/store/… or yourstore.myshopify.com both work</source>
        <translation>Paste your Shopify admin URL — admin.shopify.com/store/… or yourstore.myshopify.com both work</translation>
    </message>
    <message id="Paste the URL from your Salesforce address bar — acme.lightning.force.com and acme.my.salesforce.com both work">
        <source>Paste the URL from your Salesforce address bar — acme.lightning.force.com and acme.my.salesforce.com both work</source>
        <translation>Paste the URL from your Salesforce address bar — acme.lightning.force.com and acme.my.salesforce.com both work</translation>
    </message>
    <message id="Paste your Atlassian site URL — acme.atlassian.net/…">
        <source>Paste your Atlassian site URL — acme.atlassian.net/…</source>
        <translation>Paste your Atlassian site URL — acme.atlassian.net/…</translation>
    </message>
    <message id="Voice.AXWarn.Title">
        <source>Voice shortcuts unavailable</source>
        <translation>Voice shortcuts unavailable</translation>
    </message>
    <message id="Voice.AXWarn.Body">
        <source>Double-tap and Esc work only while the Vantor Dadeziz window is active.</source>
        <translation>Double-tap and Esc work only while the Vantor Dadeziz window is active.</translation>
    </message>
    <message id="Voice.Paused.Title">
        <source>Vantor Voice paused</source>
        <translation>Vantor Voice paused</translation>
    </message>
    <message id="Voice.Paused.Body">
        <source>The voice engine failed to start several times, so voice was paused. Turn Vantor Voice off and back on in Settings to try again.</source>
        <translation>The voice engine failed to start several times, so voice was paused. Turn Vantor Voice off and back on in Settings to try again.</translation>
    </message>
    <message id="Voice.MicSilent.Title">
        <source>Vantor can't hear you</source>
        <translation>Vantor can't hear you</translation>
    </message>
    <message id="Voice.MicSilent.Body">
        <source>Your microphone isn't sending any audio. Check that it is connected and not muted.</source>
        <translation>Your microphone isn't sending any audio. Check that it is connected and not muted.</translation>
    </message>
    <message id="zop.micoff.bloom.hint">
        <source>%1 to turn the mic off · Esc ends</source>
        <translation>%1 to turn the mic off · Esc ends</translation>
    </message>
    <message id="zop.micoff.bloom.restored">
        <source>Microphone back on</source>
        <translation>Microphone back on</translation>
    </message>
    <message id="zop.mic.consent.title">
        <source>Use the microphone for voice calls?</source>
        <translation>Use the microphone for voice calls?</translation>
    </message>
    <message id="zop.mic.consent.body">
        <source>Vantor Dadeziz records your voice only during a call and sends it to the voice engine on this computer.</source>
        <translation>Vantor Dadeziz records your voice only during a call and sends it to the voice engine on this computer.</translation>
    </message>
    <message id="Paused">
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message id="Taking over…">
        <source>Taking over…</source>
        <translation>Taking over…</translation>
    </message>
    <message id="Resuming…">
        <source>Resuming…</source>
        <translation>Resuming…</translation>
    </message>
    <message id="Pausing…">
        <source>Pausing…</source>
        <translation>Pausing…</translation>
    </message>
    <message id="meeting.start.blocked.declined">
        <source>The meeting was not recorded. Starting a recording asks again.</source>
        <translation>The meeting was not recorded. Starting a recording asks again.</translation>
    </message>
    <message id="meeting.consent.body">
        <source>A meeting recording captures your microphone and the sound this computer plays, such as the other people on a call. Recordings stay on this computer until they are transcribed into notes.</source>
        <translation>A meeting recording captures your microphone and the sound this computer plays, such as the other people on a call. Recordings stay on this computer until they are transcribed into notes.</translation>
    </message>
    <message id="meeting.consent.title">
        <source>Record meetings?</source>
        <translation>Record meetings?</translation>
    </message>
    <message id="quickbar.ax.prompt %1">
        <source>What is on my screen in %1?</source>
        <translation>What is on my screen in %1?</translation>
    </message>
    <message id="quickbar.error.windowUnavailable">
        <source>That window could not be found. Bring it up on screen and try again.</source>
        <translation>That window could not be found. Bring it up on screen and try again.</translation>
    </message>
    <message id="quickbar.error.engineStarting">
        <source>The engine is still starting. Try again in a moment.</source>
        <translation>The engine is still starting. Try again in a moment.</translation>
    </message>
    <message id="quickbar.error.screenshotFailed">
        <source>The screenshot could not be taken.</source>
        <translation>The screenshot could not be taken.</translation>
    </message>
    <message id="quickbar.placeholder">
        <source>Ask anything…</source>
        <translation>Ask anything…</translation>
    </message>
    <message id="quickbar.dragToScreenshot">
        <source>Drag to take a screenshot</source>
        <translation>Drag to take a screenshot</translation>
    </message>
    <message id="quickbar.esc.clear">
        <source>to clear</source>
        <translation>to clear</translation>
    </message>
    <message id="quickbar.exit">
        <source>to close</source>
        <translation>to close</translation>
    </message>
    <message id="Save &amp; Apply">
        <source>Save &amp; Apply</source>
        <translation>Save &amp; Apply</translation>
    </message>
    <message id="These settings apply to all agents">
        <source>These settings apply to all agents</source>
        <translation>These settings apply to all agents</translation>
    </message>
    <message id="Instructions, approval mode, and access control.">
        <source>Instructions, approval mode, and access control.</source>
        <translation>Instructions, approval mode, and access control.</translation>
    </message>
    <message id="Global Instructions">
        <source>Global Instructions</source>
        <translation>Global Instructions</translation>
    </message>
    <message id="Applies to every agent, including specialist agents like `explorer` and `reviewer`. Use for org-wide policy you want enforced everywhere (tone, security rules, code style). Agent-specific persona goes in each named agent&#x27;s own editor.">
        <source>Applies to every agent, including specialist agents like `explorer` and `reviewer`. Use for org-wide policy you want enforced everywhere (tone, security rules, code style). Agent-specific persona goes in each named agent's own editor.</source>
        <translation>Applies to every agent, including specialist agents like `explorer` and `reviewer`. Use for org-wide policy you want enforced everywhere (tone, security rules, code style). Agent-specific persona goes in each named agent's own editor.</translation>
    </message>
    <message id="Auto-approve tool calls">
        <source>Auto-approve tool calls</source>
        <translation>Auto-approve tool calls</translation>
    </message>
    <message id="When enabled, agents run tools without asking. Blocked commands and permission rules still apply.">
        <source>When enabled, agents run tools without asking. Blocked commands and permission rules still apply.</source>
        <translation>When enabled, agents run tools without asking. Blocked commands and permission rules still apply.</translation>
    </message>
    <message id="Default model and access control">
        <source>Default model and access control</source>
        <translation>Default model and access control</translation>
    </message>
    <message id="Default Reply Language">
        <source>Default Reply Language</source>
        <translation>Default Reply Language</translation>
    </message>
    <message id="Agents reply in whatever language each user writes in">
        <source>Agents reply in whatever language each user writes in</source>
        <translation>Agents reply in whatever language each user writes in</translation>
    </message>
    <message id="Default Model">
        <source>Default Model</source>
        <translation>Default Model</translation>
    </message>
    <message id="Alt-click for developer routing">
        <source>Alt-click for developer routing</source>
        <translation>Alt-click for developer routing</translation>
    </message>
    <message id="Exact model">
        <source>Exact model</source>
        <translation>Exact model</translation>
    </message>
    <message id="Used by all agents unless overridden in agent settings.">
        <source>Used by all agents unless overridden in agent settings.</source>
        <translation>Used by all agents unless overridden in agent settings.</translation>
    </message>
    <message id="Default Effort">
        <source>Default Effort</source>
        <translation>Default Effort</translation>
    </message>
    <message id="Effort.Global.Footer">
        <source>How much thinking agents put into each reply unless an agent sets its own.</source>
        <translation>How much thinking agents put into each reply unless an agent sets its own.</translation>
    </message>
    <message id="Allowed Commands">
        <source>Allowed Commands</source>
        <translation>Allowed Commands</translation>
    </message>
    <message id="Shell commands the agent can execute (e.g. git, npm, python). Empty allows all commands.">
        <source>Shell commands the agent can execute (e.g. git, npm, python). Empty allows all commands.</source>
        <translation>Shell commands the agent can execute (e.g. git, npm, python). Empty allows all commands.</translation>
    </message>
    <message id="Allowed Directories">
        <source>Allowed Directories</source>
        <translation>Allowed Directories</translation>
    </message>
    <message id="Directories the agent can read and write (e.g. ~/Projects, /tmp). Empty allows all directories.">
        <source>Directories the agent can read and write (e.g. ~/Projects, /tmp). Empty allows all directories.</source>
        <translation>Directories the agent can read and write (e.g. ~/Projects, /tmp). Empty allows all directories.</translation>
    </message>
    <message id="Network Allowlist">
        <source>Network Allowlist</source>
        <translation>Network Allowlist</translation>
    </message>
    <message id="Hosts the agent can make network requests to (e.g. api.github.com, *.example.com). Empty allows all hosts.">
        <source>Hosts the agent can make network requests to (e.g. api.github.com, *.example.com). Empty allows all hosts.</source>
        <translation>Hosts the agent can make network requests to (e.g. api.github.com, *.example.com). Empty allows all hosts.</translation>
    </message>
    <message id="Access Control">
        <source>Access Control</source>
        <translation>Access Control</translation>
    </message>
    <message id="One entry per line. Empty means no restrictions.">
        <source>One entry per line. Empty means no restrictions.</source>
        <translation>One entry per line. Empty means no restrictions.</translation>
    </message>
    <message id="Developer Routing">
        <source>Developer Routing</source>
        <translation>Developer Routing</translation>
    </message>
    <message id="Internal test control">
        <source>Internal test control</source>
        <translation>Internal test control</translation>
    </message>
    <message id="Use exact global model">
        <source>Use exact global model</source>
        <translation>Use exact global model</translation>
    </message>
    <message id="Fast processing">
        <source>Fast processing</source>
        <translation>Fast processing</translation>
    </message>
    <message id="Requires an engine with Fast processing support.">
        <source>Requires an engine with Fast processing support.</source>
        <translation>Requires an engine with Fast processing support.</translation>
    </message>
    <message id="Requested global route">
        <source>Requested global route</source>
        <translation>Requested global route</translation>
    </message>
    <message id="Processing">
        <source>Processing</source>
        <translation>Processing</translation>
    </message>
    <message id="Fast">
        <source>Fast</source>
        <translation>Fast</translation>
    </message>
    <message id="Standard">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="This changes the global default route only. Named agents keep their own overrides, and Zop keeps its Fast or Full execution profile.">
        <source>This changes the global default route only. Named agents keep their own overrides, and Zop keeps its Fast or Full execution profile.</source>
        <translation>This changes the global default route only. Named agents keep their own overrides, and Zop keeps its Fast or Full execution profile.</translation>
    </message>
    <message id="zop.developer.routing.mode.openai">
        <source>Force OpenAI</source>
        <translation>Force OpenAI</translation>
    </message>
    <message id="zop.developer.routing.mode.qwen">
        <source>Force Qwen</source>
        <translation>Force Qwen</translation>
    </message>
    <message id="zop.developer.routing.mode.auto">
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message id="zop.developer.routing.title">
        <source>Vantor Voice Routing</source>
        <translation>Vantor Voice Routing</translation>
    </message>
    <message id="zop.developer.routing.subtitle">
        <source>Provider diagnostics and WebRTC overrides</source>
        <translation>Provider diagnostics and WebRTC overrides</translation>
    </message>
    <message id="zop.developer.routing.unavailable">
        <source>Routing unavailable</source>
        <translation>Routing unavailable</translation>
    </message>
    <message id="zop.developer.routing.mode">
        <source>Routing mode</source>
        <translation>Routing mode</translation>
    </message>
    <message id="zop.developer.routing.model">
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message id="zop.developer.routing.voice">
        <source>Voice</source>
        <translation>Voice</translation>
    </message>
    <message id="zop.developer.routing.fallback_note">
        <source>Auto switches only when OpenAI cannot establish a ready WebRTC session. It never switches providers after media, user input, or tool activity begins.</source>
        <translation>Auto switches only when OpenAI cannot establish a ready WebRTC session. It never switches providers after media, user input, or tool activity begins.</translation>
    </message>
    <message id="zop.developer.routing.saved">
        <source>Saved. Voice is restarting.</source>
        <translation>Saved. Voice is restarting.</translation>
    </message>
    <message id="zop.developer.routing.no_changes">
        <source>No changes to save.</source>
        <translation>No changes to save.</translation>
    </message>
    <message id="zop.developer.routing.save">
        <source>Save &amp; Restart Voice</source>
        <translation>Save &amp; Restart Voice</translation>
    </message>
    <message id="Configured">
        <source>Configured</source>
        <translation>Configured</translation>
    </message>
    <message id="Model default; Haiku does not expose effort">
        <source>Model default; Haiku does not expose effort</source>
        <translation>Model default; Haiku does not expose effort</translation>
    </message>
    <message id="Provider default">
        <source>Provider default</source>
        <translation>Provider default</translation>
    </message>
    <message id="Saved, but the engine did not accept the developer route.">
        <source>Saved, but the engine did not accept the developer route.</source>
        <translation>Saved, but the engine did not accept the developer route.</translation>
    </message>
    <message id="Saved. Restart required: %1">
        <source>Saved. Restart required: %1</source>
        <translation>Saved. Restart required: %1</translation>
    </message>
    <message id="configuration changed">
        <source>configuration changed</source>
        <translation>configuration changed</translation>
    </message>
    <message id="Agent settings saved">
        <source>Agent settings saved</source>
        <translation>Agent settings saved</translation>
    </message>
    <message id="zop.developer.routing.unsupported">
        <source>The installed voice engine does not support provider routing.</source>
        <translation>The installed voice engine does not support provider routing.</translation>
    </message>
    <message id="zop.developer.routing.catalog_unavailable">
        <source>The realtime provider catalog is unavailable.</source>
        <translation>The realtime provider catalog is unavailable.</translation>
    </message>
    <message id="Computer Use control is unavailable">
        <source>Computer Use control is unavailable</source>
        <translation>Computer Use control is unavailable</translation>
    </message>
    <message id="No active Computer Use task">
        <source>No active Computer Use task</source>
        <translation>No active Computer Use task</translation>
    </message>
    <message id="Computer Use control was not accepted">
        <source>Computer Use control was not accepted</source>
        <translation>Computer Use control was not accepted</translation>
    </message>
    <message id="Computer Use ownership transfer is not yet safe">
        <source>Computer Use ownership transfer is not yet safe</source>
        <translation>Computer Use ownership transfer is not yet safe</translation>
    </message>
    <message id="Computer Use ownership changed before transfer completed">
        <source>Computer Use ownership changed before transfer completed</source>
        <translation>Computer Use ownership changed before transfer completed</translation>
    </message>
    <message id="Computer Use command was interrupted. Try again.">
        <source>Computer Use command was interrupted. Try again.</source>
        <translation>Computer Use command was interrupted. Try again.</translation>
    </message>
    <message id="Computer Use control failed: ">
        <source>Computer Use control failed: </source>
        <translation>Computer Use control failed: </translation>
    </message>
    <message id="Background">
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message id="Hide Computer Use preview">
        <source>Hide Computer Use preview</source>
        <translation>Hide Computer Use preview</translation>
    </message>
    <message id="Take Over">
        <source>Take Over</source>
        <translation>Take Over</translation>
    </message>
    <message id="Stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="Computer Use preview">
        <source>Computer Use preview</source>
        <translation>Computer Use preview</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Loading">
        <source>Sharing this conversation…</source>
        <translation>Sharing this conversation…</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Success">
        <source>Your link is ready</source>
        <translation>Your link is ready</translation>
    </message>
    <message id="Session.Share.Sheet.Title.AccountRequired">
        <source>An account is required to share</source>
        <translation>An account is required to share</translation>
    </message>
    <message id="Session.Share.Sheet.Title.NotFound">
        <source>Conversation not found</source>
        <translation>Conversation not found</translation>
    </message>
    <message id="Session.Share.Sheet.Title.TooLarge">
        <source>Conversation too large</source>
        <translation>Conversation too large</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Failed">
        <source>Sharing failed</source>
        <translation>Sharing failed</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Retracting">
        <source>Revoking the link…</source>
        <translation>Revoking the link…</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Retracted">
        <source>Link revoked</source>
        <translation>Link revoked</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Accepted">
        <source>Getting ready…</source>
        <translation>Getting ready…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Rendering">
        <source>Preparing the page…</source>
        <translation>Preparing the page…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Uploading">
        <source>Uploading…</source>
        <translation>Uploading…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Listing">
        <source>Creating the link…</source>
        <translation>Creating the link…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.SanitizedNote">
        <source>Anyone with the link can read this conversation. File paths and secrets are removed from the published page.</source>
        <translation>Anyone with the link can read this conversation. File paths and secrets are removed from the published page.</translation>
    </message>
    <message id="Session.Share.Action.Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Session.Share.Action.Revoke">
        <source>Revoke</source>
        <translation>Revoke</translation>
    </message>
    <message id="Session.Share.Action.OpenInBrowser">
        <source>Open in Browser</source>
        <translation>Open in Browser</translation>
    </message>
    <message id="Session.Share.Action.Copy">
        <source>Copy Link</source>
        <translation>Copy Link</translation>
    </message>
    <message id="Session.Share.Action.GoToSettings">
        <source>Go to Settings</source>
        <translation>Go to Settings</translation>
    </message>
    <message id="Session.Share.Action.Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="Session.Share.Retract.Confirm.Title">
        <source>Revoke this link?</source>
        <translation>Revoke this link?</translation>
    </message>
    <message id="Session.Share.Retract.Confirm.Body">
        <source>The published page is deleted and the link stops working. Copies cached by browsers may stay visible for a few minutes.</source>
        <translation>The published page is deleted and the link stops working. Copies cached by browsers may stay visible for a few minutes.</translation>
    </message>
    <message id="Session.Share.Toast.Copied">
        <source>Link copied</source>
        <translation>Link copied</translation>
    </message>
    <message id="Session.Share.Toast.RetractedFormat">
        <source>Link revoked. Cached copies expire within %1 min.</source>
        <translation>Link revoked. Cached copies expire within %1 min.</translation>
    </message>
    <message id="PublishedFiles.Filter.All">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="PublishedFiles.Filter.Kind.SessionShare">
        <source>Shared conversations</source>
        <translation>Shared conversations</translation>
    </message>
    <message id="PublishedFiles.Filter.Type.HTML">
        <source>Web pages</source>
        <translation>Web pages</translation>
    </message>
    <message id="PublishedFiles.Filter.Type.Image">
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message id="PublishedFiles.Filter.Type.PDF">
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message id="PublishedFiles.Filter.Kind.Other">
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message id="PublishedFiles.Error.Unauthorized">
        <source>Sign in again to see your published files.</source>
        <translation>Sign in again to see your published files.</translation>
    </message>
    <message id="PublishedFiles.Error.NotConfigured">
        <source>Publishing is not set up for this account.</source>
        <translation>Publishing is not set up for this account.</translation>
    </message>
    <message id="PublishedFiles.Error.CloudUnavailable">
        <source>The cloud service is unavailable. Try again in a moment.</source>
        <translation>The cloud service is unavailable. Try again in a moment.</translation>
    </message>
    <message id="PublishedFiles.Error.GenericFormat">
        <source>Could not load published files: %1</source>
        <translation>Could not load published files: %1</translation>
    </message>
    <message id="PublishedFiles.Delete.SuccessFormat">
        <source>Deleted “%1”. Cached copies expire within %2 min.</source>
        <translation>Deleted “%1”. Cached copies expire within %2 min.</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.Unauthorized">
        <source>Sign in again to delete this file.</source>
        <translation>Sign in again to delete this file.</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.NotFound">
        <source>This file was already deleted.</source>
        <translation>This file was already deleted.</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.CloudUnavailable">
        <source>The cloud service is unavailable. The file was not deleted.</source>
        <translation>The cloud service is unavailable. The file was not deleted.</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.Format">
        <source>Could not delete the file: %1</source>
        <translation>Could not delete the file: %1</translation>
    </message>
    <message id="Projects.Move.Title">
        <source>Move to Project</source>
        <translation>Move to Project</translation>
    </message>
    <message id="Projects.Move.MovedToast">
        <source>Moved to %1</source>
        <translation>Moved to %1</translation>
    </message>
    <message id="Projects.Move.RemovedToast">
        <source>Removed from project</source>
        <translation>Removed from project</translation>
    </message>
    <message id="Projects.Detail.ChatsHeader">
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message id="Projects.Detail.ShowMore">
        <source>Show more</source>
        <translation>Show more</translation>
    </message>
    <message id="Projects.Detail.NoChats">
        <source>No chats in this project yet</source>
        <translation>No chats in this project yet</translation>
    </message>
    <message id="Projects.Detail.TaskPlaceholder">
        <source>Start a new task in this project…</source>
        <translation>Start a new task in this project…</translation>
    </message>
    <message id="Projects.Session.Open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="Projects.Session.RenameTitle">
        <source>Rename Chat</source>
        <translation>Rename Chat</translation>
    </message>
    <message id="Projects.Session.RenamePlaceholder">
        <source>Chat title</source>
        <translation>Chat title</translation>
    </message>
    <message id="Projects.Session.RenameConfirm">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="Projects.Instructions.Expand">
        <source>Show all</source>
        <translation>Show all</translation>
    </message>
    <message id="Projects.Instructions.Collapse">
        <source>Show less</source>
        <translation>Show less</translation>
    </message>
    <message id="Conversation.SideChat">
        <source>Side Chat</source>
        <translation>Side Chat</translation>
    </message>
    <message id="Conversation.SideChat.Temporary">
        <source>Temporary conversation. It disappears when you quit the app.</source>
        <translation>Temporary conversation. It disappears when you quit the app.</translation>
    </message>
    <message id="Conversation.SideChat.Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="Conversation.SideChat.SelectionCount" numerus="yes">
        <source>%n selected passages</source>
        <translation>
            <numerusform>%n selected passage</numerusform>
            <numerusform>%n selected passages</numerusform>
        </translation>
    </message>
    <message id="Conversation.SideChat.Placeholder">
        <source>Ask anything</source>
        <translation>Ask anything</translation>
    </message>
    <message id="Conversation.SideChat.Stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="Conversation.SideChat.ApprovalTitle">
        <source>Wants to run %1</source>
        <translation>Wants to run %1</translation>
    </message>
    <message id="Allow">
        <source>Allow</source>
        <translation>Allow</translation>
    </message>
    <message id="Conversation.Reply.JumpToSource">
        <source>Show in conversation</source>
        <translation>Show in conversation</translation>
    </message>
    <message id="Computer Use interrupted">
        <source>Computer Use interrupted</source>
        <translation>Computer Use interrupted</translation>
    </message>
    <message id="Waiting for approval">
        <source>Waiting for approval</source>
        <translation>Waiting for approval</translation>
    </message>
    <message id="Vantor is controlling this computer">
        <source>Vantor is controlling this computer</source>
        <translation>Vantor is controlling this computer</translation>
    </message>
    <message id="Computer Use paused">
        <source>Computer Use paused</source>
        <translation>Computer Use paused</translation>
    </message>
    <message id="Stopping Computer Use…">
        <source>Stopping Computer Use…</source>
        <translation>Stopping Computer Use…</translation>
    </message>
    <message id="Computer Use is active">
        <source>Computer Use is active</source>
        <translation>Computer Use is active</translation>
    </message>
    <message id="Computer Use connection interrupted">
        <source>Computer Use connection interrupted</source>
        <translation>Computer Use connection interrupted</translation>
    </message>
    <message id="Vantor is controlling %1">
        <source>Vantor is controlling %1</source>
        <translation>Vantor is controlling %1</translation>
    </message>
    <message id="Unknown source">
        <source>Unknown source</source>
        <translation>Unknown source</translation>
    </message>
    <message id="Dadeziz">
        <source>Dadeziz</source>
        <translation>Dadeziz</translation>
    </message>
    <message id="Mobile">
        <source>Mobile</source>
        <translation>Mobile</translation>
    </message>
    <message id="Foreground fallback">
        <source>Foreground fallback</source>
        <translation>Foreground fallback</translation>
    </message>
    <message id="Foreground">
        <source>Foreground</source>
        <translation>Foreground</translation>
    </message>
    <message id="Current action">
        <source>Current action</source>
        <translation>Current action</translation>
    </message>
    <message id="Show Preview">
        <source>Show Preview</source>
        <translation>Show Preview</translation>
    </message>
    <message id="Open Task">
        <source>Open Task</source>
        <translation>Open Task</translation>
    </message>
    <message id="Computer Use">
        <source>Computer Use</source>
        <translation>Computer Use</translation>
    </message>
    <message id="Computer Use…">
        <source>Computer Use…</source>
        <translation>Computer Use…</translation>
    </message>
    <message id="Send the current composer to %1">
        <source>Send the current composer to %1</source>
        <translation>Send the current composer to %1</translation>
    </message>
    <message id="Delete %1 “%2”">
        <source>Delete %1 “%2”</source>
        <translation>Delete %1 “%2”</translation>
    </message>
    <message id="Purchase %1 from %2 for %3">
        <source>Purchase %1 from %2 for %3</source>
        <translation>Purchase %1 from %2 for %3</translation>
    </message>
    <message id="Confirm">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message id="Send">
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message id="Purchase">
        <source>Purchase</source>
        <translation>Purchase</translation>
    </message>
    <message id="Confirm consequential action">
        <source>Confirm consequential action</source>
        <translation>Confirm consequential action</translation>
    </message>
    <message id="Vantor is paused at the final action until you decide.">
        <source>Vantor is paused at the final action until you decide.</source>
        <translation>Vantor is paused at the final action until you decide.</translation>
    </message>
    <message id="Loading exact action details…">
        <source>Loading exact action details…</source>
        <translation>Loading exact action details…</translation>
    </message>
    <message id="App">
        <source>App</source>
        <translation>App</translation>
    </message>
    <message id="This confirmation expired. Vantor will not perform the action.">
        <source>This confirmation expired. Vantor will not perform the action.</source>
        <translation>This confirmation expired. Vantor will not perform the action.</translation>
    </message>
    <message id="Exact action details could not be verified. Confirmation is disabled.">
        <source>Exact action details could not be verified. Confirmation is disabled.</source>
        <translation>Exact action details could not be verified. Confirmation is disabled.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.ReleasingCapture">
        <source>Releasing audio devices…</source>
        <translation>Releasing audio devices…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Sealing">
        <source>Saving recording…</source>
        <translation>Saving recording…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Queued">
        <source>Waiting to upload</source>
        <translation>Waiting to upload</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.SealingFailed">
        <source>Recording could not be saved</source>
        <translation>Recording could not be saved</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Uploading">
        <source>Uploading…</source>
        <translation>Uploading…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Transcribing">
        <source>Transcribing…</source>
        <translation>Transcribing…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.GeneratingNotes">
        <source>Writing notes…</source>
        <translation>Writing notes…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.WaitingForApproval">
        <source>Waiting for your approval</source>
        <translation>Waiting for your approval</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Cancelling">
        <source>Cancelling…</source>
        <translation>Cancelling…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Done">
        <source>Notes ready</source>
        <translation>Notes ready</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.RetryableFailed">
        <source>Failed. You can try again.</source>
        <translation>Failed. You can try again.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Crashed">
        <source>The app quit while recording. The recording could not be saved.</source>
        <translation>The app quit while recording. The recording could not be saved.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.NoCapturedAudio">
        <source>No audio was recorded.</source>
        <translation>No audio was recorded.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.SilentRecording">
        <source>The recording is silent. Check your microphone.</source>
        <translation>The recording is silent. Check your microphone.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.RouteChanged">
        <source>An audio device changed during the recording, and the recording could not be saved.</source>
        <translation>An audio device changed during the recording, and the recording could not be saved.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Retryable">
        <source>Something went wrong. Try again.</source>
        <translation>Something went wrong. Try again.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Cleanup">
        <source>The meeting could not be cleaned up completely.</source>
        <translation>The meeting could not be cleaned up completely.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.NoSpeech">
        <source>No speech was found in the recording.</source>
        <translation>No speech was found in the recording.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Generic">
        <source>The meeting could not be processed.</source>
        <translation>The meeting could not be processed.</translation>
    </message>
    <message id="meeting.recording.route.unknown_device">
        <source>an audio device</source>
        <translation>an audio device</translation>
    </message>
    <message id="meeting.recording.route.switching">
        <source>Switching to %1…</source>
        <translation>Switching to %1…</translation>
    </message>
    <message id="meeting.recording.route.continued">
        <source>Recording continues on %1</source>
        <translation>Recording continues on %1</translation>
    </message>
    <message id="meeting.recording.route.degraded.microphone">
        <source>The microphone is not being recorded.</source>
        <translation>The microphone is not being recorded.</translation>
    </message>
    <message id="meeting.recording.route.degraded.system">
        <source>System audio is not being recorded.</source>
        <translation>System audio is not being recorded.</translation>
    </message>
    <message id="meeting.recording.route.degraded.both">
        <source>Audio is not being recorded.</source>
        <translation>Audio is not being recorded.</translation>
    </message>
    <message id="meeting.recording.warning.no_signal">
        <source>No sound from %1. Check that it is not muted.</source>
        <translation>No sound from %1. Check that it is not muted.</translation>
    </message>
    <message id="meeting.recording.warning.low_signal">
        <source>The sound from %1 is very quiet.</source>
        <translation>The sound from %1 is very quiet.</translation>
    </message>
    <message id="meeting.recording.warning.unknown_input">
        <source>the microphone</source>
        <translation>the microphone</translation>
    </message>
    <message id="meeting.island.title">
        <source>Meeting</source>
        <translation>Meeting</translation>
    </message>
    <message id="meeting.island.line.recording">
        <source>Recording meeting</source>
        <translation>Recording meeting</translation>
    </message>
    <message id="meeting.island.line.finalizing">
        <source>Finalizing recording…</source>
        <translation>Finalizing recording…</translation>
    </message>
    <message id="meeting.recording.open_sound_settings">
        <source>Open Sound Settings</source>
        <translation>Open Sound Settings</translation>
    </message>
    <message id="meeting.recording.microphone_privacy">
        <source>The microphone and this computer&apos;s sound are recorded only while a meeting recording runs.</source>
        <translation>The microphone and this computer&apos;s sound are recorded only while a meeting recording runs.</translation>
    </message>
    <message id="meeting.island.recording.notice">
        <source>Notes will be written when you stop.</source>
        <translation>Notes will be written when you stop.</translation>
    </message>
    <message id="meeting.island.line.ending_countdown">
        <source>Recording ends in %1 s</source>
        <translation>Recording ends in %1 s</translation>
    </message>
    <message id="meeting.island.notes_ready">
        <source>Meeting notes are ready</source>
        <translation>Meeting notes are ready</translation>
    </message>
    <message id="meeting.island.job_cancelled">
        <source>Meeting cancelled</source>
        <translation>Meeting cancelled</translation>
    </message>
    <message id="meeting.start.blocked.capture_unmet">
        <source>Meeting recording is not available right now.</source>
        <translation>Meeting recording is not available right now.</translation>
    </message>
    <message id="Add Server">
        <source>Add Server</source>
        <translation>Add Server</translation>
    </message>
    <message id="Extend every agent with external tools and services.">
        <source>Extend every agent with external tools and services.</source>
        <translation>Extend every agent with external tools and services.</translation>
    </message>
    <message id="Search MCP servers">
        <source>Search MCP servers</source>
        <translation>Search MCP servers</translation>
    </message>
    <message id="%L1">
        <source>%L1</source>
        <translation>%L1</translation>
    </message>
    <message id="Needs attention">
        <source>Needs attention</source>
        <translation>Needs attention</translation>
    </message>
    <message id="Add your first MCP server">
        <source>Add your first MCP server</source>
        <translation>Add your first MCP server</translation>
    </message>
    <message id="Add a server to extend agents with external tools and services.">
        <source>Add a server to extend agents with external tools and services.</source>
        <translation>Add a server to extend agents with external tools and services.</translation>
    </message>
    <message id="No matching servers">
        <source>No matching servers</source>
        <translation>No matching servers</translation>
    </message>
    <message id="Try a different server name, command, or URL.">
        <source>Try a different server name, command, or URL.</source>
        <translation>Try a different server name, command, or URL.</translation>
    </message>
    <message id="Delete MCP Server?">
        <source>Delete MCP Server?</source>
        <translation>Delete MCP Server?</translation>
    </message>
    <message id="This will remove the server configuration.">
        <source>This will remove the server configuration.</source>
        <translation>This will remove the server configuration.</translation>
    </message>
    <message id="MCPServers.EnableAuth.Title">
        <source>Enable %1?</source>
        <translation>Enable %1?</translation>
    </message>
    <message id="MCPServers.EnableAuth.Body">
        <source>%1 needs a browser sign-in before its tools work.</source>
        <translation>%1 needs a browser sign-in before its tools work.</translation>
    </message>
    <message id="MCPServers.EnableAuth.Enable">
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message id="Applying…">
        <source>Applying…</source>
        <translation>Applying…</translation>
    </message>
    <message id="Failed to apply">
        <source>Failed to apply</source>
        <translation>Failed to apply</translation>
    </message>
    <message id="Add MCP Server">
        <source>Add MCP Server</source>
        <translation>Add MCP Server</translation>
    </message>
    <message id="Edit MCP Server">
        <source>Edit MCP Server</source>
        <translation>Edit MCP Server</translation>
    </message>
    <message id="Remote server (HTTP)">
        <source>Remote server (HTTP)</source>
        <translation>Remote server (HTTP)</translation>
    </message>
    <message id="Command">
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message id="Arguments">
        <source>Arguments</source>
        <translation>Arguments</translation>
    </message>
    <message id="URL">
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message id="Connect %1">
        <source>Connect %1</source>
        <translation>Connect %1</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="Update the engine to connect this integration">
        <source>Update the engine to connect this integration</source>
        <translation>Update the engine to connect this integration</translation>
    </message>
    <message id="%1 [missing]">
        <source>%1 [missing]</source>
        <translation>%1 [missing]</translation>
    </message>
    <message id="Choose which Chrome profile is cloned into the dedicated automation browser.">
        <source>Choose which Chrome profile is cloned into the dedicated automation browser.</source>
        <translation>Choose which Chrome profile is cloned into the dedicated automation browser.</translation>
    </message>
    <message id="Pinned source profile: %1.">
        <source>Pinned source profile: %1.</source>
        <translation>Pinned source profile: %1.</translation>
    </message>
    <message id="Automatic mode uses Chrome&#x27;s last used profile: %1.">
        <source>Automatic mode uses Chrome's last used profile: %1.</source>
        <translation>Automatic mode uses Chrome's last used profile: %1.</translation>
    </message>
    <message id="Automatic mode will use Chrome&#x27;s last used profile when Chrome is available.">
        <source>Automatic mode will use Chrome's last used profile when Chrome is available.</source>
        <translation>Automatic mode will use Chrome's last used profile when Chrome is available.</translation>
    </message>
    <message id="No automation clone exists yet. It will be created on the next browser launch.">
        <source>No automation clone exists yet. It will be created on the next browser launch.</source>
        <translation>No automation clone exists yet. It will be created on the next browser launch.</translation>
    </message>
    <message id="Current automation clone was last refreshed from %1.">
        <source>Current automation clone was last refreshed from %1.</source>
        <translation>Current automation clone was last refreshed from %1.</translation>
    </message>
    <message id="The dedicated automation clone will be rebuilt on the next browser launch.">
        <source>The dedicated automation clone will be rebuilt on the next browser launch.</source>
        <translation>The dedicated automation clone will be rebuilt on the next browser launch.</translation>
    </message>
    <message id="The pinned source profile is not currently available on this computer.">
        <source>The pinned source profile is not currently available on this computer.</source>
        <translation>The pinned source profile is not currently available on this computer.</translation>
    </message>
    <message id="The automation clone is out of date and will be rebuilt on the next browser launch.">
        <source>The automation clone is out of date and will be rebuilt on the next browser launch.</source>
        <translation>The automation clone is out of date and will be rebuilt on the next browser launch.</translation>
    </message>
    <message id="PublishedFiles.Search.Placeholder">
        <source>Search files</source>
        <translation>Search files</translation>
    </message>
    <message id="PublishedFiles.Header.Description">
        <source>Files and pages your agents published to the cloud.</source>
        <translation>Files and pages your agents published to the cloud.</translation>
    </message>
    <message id="PublishedFiles.Error.Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="PublishedFiles.Empty.Title">
        <source>Nothing published yet</source>
        <translation>Nothing published yet</translation>
    </message>
    <message id="PublishedFiles.Empty.Subtitle">
        <source>When an agent publishes a file or you share a conversation, it appears here.</source>
        <translation>When an agent publishes a file or you share a conversation, it appears here.</translation>
    </message>
    <message id="PublishedFiles.Empty.Filtered.Title">
        <source>No files match</source>
        <translation>No files match</translation>
    </message>
    <message id="PublishedFiles.Pagination.CurrentPageFormat">
        <source>Page %1</source>
        <translation>Page %1</translation>
    </message>
    <message id="PublishedFiles.PageSize.OptionFormat">
        <source>%1 per page</source>
        <translation>%1 per page</translation>
    </message>
    <message id="PublishedFiles.Pagination.Previous">
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message id="PublishedFiles.Pagination.Next">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="PublishedFiles.Provenance.Task">
        <source>Task</source>
        <translation>Task</translation>
    </message>
    <message id="PublishedFiles.Row.Removing">
        <source>Removing…</source>
        <translation>Removing…</translation>
    </message>
    <message id="PublishedFiles.Row.Downloading">
        <source>Downloading…</source>
        <translation>Downloading…</translation>
    </message>
    <message id="PublishedFiles.Row.Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="PublishedFiles.OpenTask">
        <source>Open task</source>
        <translation>Open task</translation>
    </message>
    <message id="PublishedFiles.Row.Copy">
        <source>Copy link</source>
        <translation>Copy link</translation>
    </message>
    <message id="PublishedFiles.QuickLook">
        <source>Quick Look</source>
        <translation>Quick Look</translation>
    </message>
    <message id="PublishedFiles.Row.Download">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="PublishedFiles.Row.Open">
        <source>Open in browser</source>
        <translation>Open in browser</translation>
    </message>
    <message id="PublishedFiles.ShowInFinder">
        <source>Show in file manager</source>
        <translation>Show in file manager</translation>
    </message>
    <message id="PublishedFiles.Preview.Reload">
        <source>Reload</source>
        <translation>Reload</translation>
    </message>
    <message id="PublishedFiles.Preview.Close">
        <source>Close preview</source>
        <translation>Close preview</translation>
    </message>
    <message id="PublishedFiles.Preview.Unsupported.Title">
        <source>No preview for this file</source>
        <translation>No preview for this file</translation>
    </message>
    <message id="PublishedFiles.Preview.Unsupported.Message">
        <source>Images, web pages and PDF documents are shown here. Download the file to open it with another application.</source>
        <translation>Images, web pages and PDF documents are shown here. Download the file to open it with another application.</translation>
    </message>
    <message id="PublishedFiles.Preview.Download">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="PublishedFiles.Delete.TitleFormat">
        <source>Delete “%1”?</source>
        <translation>Delete “%1”?</translation>
    </message>
    <message id="PublishedFiles.Delete.Body">
        <source>The public link stops working. Copies cached on the way may stay reachable for a few minutes.</source>
        <translation>The public link stops working. Copies cached on the way may stay reachable for a few minutes.</translation>
    </message>
    <message id="PublishedFiles.Delete.Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="PublishedFiles.Delete.Confirm">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="quickbar.defaultAgent">
        <source>Default agent</source>
        <translation>Default agent</translation>
    </message>
    <message id="quickbar.switchAgent">
        <source>SWITCH AGENT</source>
        <translation>SWITCH AGENT</translation>
    </message>
    <message id="quickbar.recentSessions">
        <source>RECENT SESSIONS</source>
        <translation>RECENT SESSIONS</translation>
    </message>
    <message id="quickbar.newSession">
        <source>New session</source>
        <translation>New session</translation>
    </message>
    <message id="quickbar.picker.tooltip">
        <source>Ask about an app</source>
        <translation>Ask about an app</translation>
    </message>
    <message id="quickbar.picker.empty">
        <source>No apps are running</source>
        <translation>No apps are running</translation>
    </message>
    <message id="quickbar.app.sendScreenshot">
        <source>Send screenshot</source>
        <translation>Send screenshot</translation>
    </message>
    <message id="quickbar.app.sendContent">
        <source>Ask about its content</source>
        <translation>Ask about its content</translation>
    </message>
    <message id="quickbar.sendScreenshotToVantor">
        <source>Send screenshot to Vantor</source>
        <translation>Send screenshot to Vantor</translation>
    </message>
    <message id="%@ replied via %@">
        <source>%1 replied via %2</source>
        <translation>%1 replied via %2</translation>
    </message>
    <message id="%@ replied">
        <source>%1 replied</source>
        <translation>%1 replied</translation>
    </message>
    <message id="Message from %@ via %@ → %@">
        <source>Message from %1 via %2 → %3</source>
        <translation>Message from %1 via %2 → %3</translation>
    </message>
    <message id="New message via %@ → %@">
        <source>New message via %1 → %2</source>
        <translation>New message via %1 → %2</translation>
    </message>
    <message id="%@ needs approval">
        <source>%1 needs approval</source>
        <translation>%1 needs approval</translation>
    </message>
    <message id="Dashboard.EventType.awaitingApproval">
        <source>Awaiting approval</source>
        <translation>Awaiting approval</translation>
    </message>
    <message id="Dashboard.EventType.completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="Dashboard.EventType.partial">
        <source>Partial result</source>
        <translation>Partial result</translation>
    </message>
    <message id="Dashboard.EventType.failed">
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message id="Dashboard.EventType.inbound">
        <source>Incoming</source>
        <translation>Incoming</translation>
    </message>
    <message id="Dashboard.EventType.inProgress">
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message id="Dashboard.Event.ScheduleSucceeded.%@">
        <source>Scheduled run by %1 finished</source>
        <translation>Scheduled run by %1 finished</translation>
    </message>
    <message id="Dashboard.Event.ScheduleFailed.%@.%@">
        <source>Scheduled run by %1 failed: %2</source>
        <translation>Scheduled run by %1 failed: %2</translation>
    </message>
    <message id="Dashboard.Feed.Title">
        <source>Activity</source>
        <translation>Activity</translation>
    </message>
    <message id="Dashboard.Feed.FilterType">
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message id="Dashboard.Feed.FilterAgent">
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message id="Dashboard.Feed.FilterChannel">
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message id="Common.All">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="Dashboard.Feed.Yesterday">
        <source>Yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message id="Dashboard.Feed.Earlier">
        <source>Earlier</source>
        <translation>Earlier</translation>
    </message>
    <message id="Dashboard.Feed.EmptyTitle">
        <source>No activity yet</source>
        <translation>No activity yet</translation>
    </message>
    <message id="Dashboard.Feed.EmptyDescription">
        <source>Replies, approvals and scheduled runs of your agents show up here.</source>
        <translation>Replies, approvals and scheduled runs of your agents show up here.</translation>
    </message>
    <message id="Dashboard.Operations.Title">
        <source>Operations</source>
        <translation>Operations</translation>
    </message>
    <message id="Dashboard.Operations.ViewAll">
        <source>View all</source>
        <translation>View all</translation>
    </message>
    <message id="Dashboard.Operations.Attention">
        <source>Needs attention</source>
        <translation>Needs attention</translation>
    </message>
    <message id="Dashboard.Operations.Attention.Empty">
        <source>Nothing is waiting for you.</source>
        <translation>Nothing is waiting for you.</translation>
    </message>
    <message id="Dashboard.Operations.Active">
        <source>Running</source>
        <translation>Running</translation>
    </message>
    <message id="Dashboard.Operations.Active.Empty">
        <source>No task is running.</source>
        <translation>No task is running.</translation>
    </message>
    <message id="Dashboard.Operations.Results">
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message id="Dashboard.Operations.Results.Empty">
        <source>Finished work shows up here.</source>
        <translation>Finished work shows up here.</translation>
    </message>
    <message id="More">
        <source>More</source>
        <translation>More</translation>
    </message>
    <message id="Collapse">
        <source>Collapse</source>
        <translation>Collapse</translation>
    </message>
    <message id="TaskInspector.Section.Overview">
        <source>Overview</source>
        <translation>Overview</translation>
    </message>
    <message id="TaskInspector.Section.Artifacts">
        <source>Artifacts</source>
        <translation>Artifacts</translation>
    </message>
    <message id="TaskInspector.Section.Sources">
        <source>Sources</source>
        <translation>Sources</translation>
    </message>
    <message id="TaskInspector.Draft">
        <source>Draft</source>
        <translation>Draft</translation>
    </message>
    <message id="TaskInspector.Artifacts" numerus="yes">
        <source>Artifacts</source>
        <translation>
            <numerusform>Artifact</numerusform>
            <numerusform>Artifacts</numerusform>
        </translation>
    </message>
    <message id="TaskInspector.Sources" numerus="yes">
        <source>Sources</source>
        <translation>
            <numerusform>Source</numerusform>
            <numerusform>Sources</numerusform>
        </translation>
    </message>
    <message id="TaskInspector.WorkPlan">
        <source>Work plan</source>
        <translation>Work plan</translation>
    </message>
    <message id="TaskInspector.Decisions">
        <source>Waiting for approval</source>
        <translation>Waiting for approval</translation>
    </message>
    <message id="TaskInspector.Context">
        <source>Context</source>
        <translation>Context</translation>
    </message>
    <message id="TaskInspector.Folder">
        <source>Working folder</source>
        <translation>Working folder</translation>
    </message>
    <message id="TaskInspector.NotSet">
        <source>Not set</source>
        <translation>Not set</translation>
    </message>
    <message id="TaskInspector.Session">
        <source>Session</source>
        <translation>Session</translation>
    </message>
    <message id="TaskInspector.Sources.Empty">
        <source>No sources cited yet</source>
        <translation>No sources cited yet</translation>
    </message>
    <message id="Resources.Empty.Title">
        <source>No artifacts yet</source>
        <translation>No artifacts yet</translation>
    </message>
    <message id="Resources.Empty.Subtitle">
        <source>Images, links and files from this task appear here.</source>
        <translation>Images, links and files from this task appear here.</translation>
    </message>
    <message id="Resources">
        <source>Resources</source>
        <translation>Resources</translation>
    </message>
    <message id="Resources.Section.Deliverables">
        <source>Deliverables</source>
        <translation>Deliverables</translation>
    </message>
    <message id="Resources.Section.Referenced">
        <source>Referenced</source>
        <translation>Referenced</translation>
    </message>
    <message id="Resources.Action.PasteToComposer">
        <source>Add to message</source>
        <translation>Add to message</translation>
    </message>
    <message id="Resources.Action.OpenInApp">
        <source>Open in default app</source>
        <translation>Open in default app</translation>
    </message>
    <message id="Resources.Action.ShowInFinder">
        <source>Show in file manager</source>
        <translation>Show in file manager</translation>
    </message>
    <message id="Resources.Source.Attachment">
        <source>Attachment</source>
        <translation>Attachment</translation>
    </message>
    <message id="Resources.Source.File">
        <source>File</source>
        <translation>File</translation>
    </message>
    <message id="Resources.Preview.Previous">
        <source>Previous image</source>
        <translation>Previous image</translation>
    </message>
    <message id="Resources.Preview.Next">
        <source>Next image</source>
        <translation>Next image</translation>
    </message>
    <message id="Resources.Preview.LoadFailed">
        <source>Couldn't load the image</source>
        <translation>Couldn't load the image</translation>
    </message>
    <message id="Resources.Preview.Counter">
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message id="Resources.Preview.Unavailable.Title">
        <source>Preview unavailable</source>
        <translation>Preview unavailable</translation>
    </message>
    <message id="Resources.Preview.Unreadable.Message">
        <source>Couldn't open this file for preview — it may be too large or an unsupported format.</source>
        <translation>Couldn't open this file for preview — it may be too large or an unsupported format.</translation>
    </message>
    <message id="Resources.Preview.Missing.Message">
        <source>This file may have been deleted or moved to another location.</source>
        <translation>This file may have been deleted or moved to another location.</translation>
    </message>
    <message id="WorkPlan.StoppedAfter">
        <source>Stopped after %1 of %2 steps</source>
        <translation>Stopped after %1 of %2 steps</translation>
    </message>
    <message id="island.pill.running">
        <source>%1 running</source>
        <translation>%1 running</translation>
    </message>
    <message id="island.pill.waiting">
        <source>%1 waiting for you</source>
        <translation>%1 waiting for you</translation>
    </message>
    <message id="island.pill.runningAndWaiting">
        <source>%1 running · %2 waiting</source>
        <translation>%1 running · %2 waiting</translation>
    </message>
    <message id="island.pill.attention" numerus="yes">
        <source>%n need attention</source>
        <translation>
            <numerusform>%n needs attention</numerusform>
            <numerusform>%n need attention</numerusform>
        </translation>
    </message>
    <message id="island.pill.runningAndAttention" numerus="yes">
        <source>%1 running · %n need attention</source>
        <translation>
            <numerusform>%1 running · %n needs attention</numerusform>
            <numerusform>%1 running · %n need attention</numerusform>
        </translation>
    </message>
    <message id="island.row.youPrefix">
        <source>You: %1</source>
        <translation>You: %1</translation>
    </message>
    <message id="island.suggestion.accept">
        <source>Send this reply</source>
        <translation>Send this reply</translation>
    </message>
    <message id="island.approval.prompt">
        <source>Allow %1? %2</source>
        <translation>Allow %1? %2</translation>
    </message>
    <message id="island.question.openInChat">
        <source>Open in chat</source>
        <translation>Open in chat</translation>
    </message>
    <message id="island.question.other">
        <source>Answer in chat</source>
        <translation>Answer in chat</translation>
    </message>
    <message id="island.question.skip">
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message id="island.question.recommended">
        <source>Recommended</source>
        <translation>Recommended</translation>
    </message>
    <message id="island.question.error">
        <source>Couldn’t send your answer. Try again.</source>
        <translation>Couldn’t send your answer. Try again.</translation>
    </message>
    <message id="island.question.defer.multipleQuestions">
        <source>%1 questions: answer them in the chat</source>
        <translation>%1 questions: answer them in the chat</translation>
    </message>
    <message id="island.question.defer.multiSelect">
        <source>Several answers allowed: answer in the chat</source>
        <translation>Several answers allowed: answer in the chat</translation>
    </message>
    <message id="island.question.defer.hasPreview">
        <source>Options with previews: answer in the chat</source>
        <translation>Options with previews: answer in the chat</translation>
    </message>
    <message id="island.question.defer.tooManyOptions">
        <source>Too many options to show here: answer in the chat</source>
        <translation>Too many options to show here: answer in the chat</translation>
    </message>
    <message id="island.startNewTask">
        <source>Start a new task</source>
        <translation>Start a new task</translation>
    </message>
    <message id="meeting.transcript.stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="meeting.island.keep_recording">
        <source>Keep recording</source>
        <translation>Keep recording</translation>
    </message>
    <message id="zop.micoff.row.off">
        <source>Mic off — task keeps running · %1 or click to restore</source>
        <translation>Mic off — task keeps running · %1 or click to restore</translation>
    </message>
    <message id="zop.micoff.row.off.click">
        <source>Mic off — task keeps running · click to restore</source>
        <translation>Mic off — task keeps running · click to restore</translation>
    </message>
    <message id="zop.micoff.row.interrupt">
        <source>%1 to interrupt · Esc to end the call</source>
        <translation>%1 to interrupt · Esc to end the call</translation>
    </message>
    <message id="zop.micoff.row.hint">
        <source>%1 to turn the mic off · Esc to end the call</source>
        <translation>%1 to turn the mic off · Esc to end the call</translation>
    </message>
    <message id="zop.micoff.row.hint.click">
        <source>Click the mic to turn it off · Esc to end the call</source>
        <translation>Click the mic to turn it off · Esc to end the call</translation>
    </message>
    <message id="zop.micoff.restore">
        <source>Turn microphone back on</source>
        <translation>Turn microphone back on</translation>
    </message>
    <message id="zop.micoff.turnoff">
        <source>Turn microphone off</source>
        <translation>Turn microphone off</translation>
    </message>
    <message id="zop.micoff.row.end">
        <source>End call</source>
        <translation>End call</translation>
    </message>
    <message id="Settings.Meetings.TabTitle">
        <source>Meetings</source>
        <translation>Meetings</translation>
    </message>
    <message id="Appearance, shortcuts, intelligence, and system behavior">
        <source>Appearance, shortcuts, intelligence, and system behavior</source>
        <translation>Appearance, shortcuts, intelligence, and system behavior</translation>
    </message>
    <message id="Choose how Vantor listens, speaks, and responds">
        <source>Choose how Vantor listens, speaks, and responds</source>
        <translation>Choose how Vantor listens, speaks, and responds</translation>
    </message>
    <message id="Configure capture, vocabulary, and automatic detection">
        <source>Configure capture, vocabulary, and automatic detection</source>
        <translation>Configure capture, vocabulary, and automatic detection</translation>
    </message>
    <message id="Review access to this computer and connected apps">
        <source>Review access to this computer and connected apps</source>
        <translation>Review access to this computer and connected apps</translation>
    </message>
    <message id="Manage your plan, usage, and billing details">
        <source>Manage your plan, usage, and billing details</source>
        <translation>Manage your plan, usage, and billing details</translation>
    </message>
    <message id="Pair an iPhone for remote control">
        <source>Pair an iPhone for remote control</source>
        <translation>Pair an iPhone for remote control</translation>
    </message>
    <message id="Use your iPhone to control this computer through Vantor.">
        <source>Use your iPhone to control this computer through Vantor.</source>
        <translation>Use your iPhone to control this computer through Vantor.</translation>
    </message>
    <message id="Generate a short-lived code on this computer, then scan or enter it on your iPhone.">
        <source>Generate a short-lived code on this computer, then scan or enter it on your iPhone.</source>
        <translation>Generate a short-lived code on this computer, then scan or enter it on your iPhone.</translation>
    </message>
    <message id="Pair iPhone">
        <source>Pair iPhone</source>
        <translation>Pair iPhone</translation>
    </message>
    <message id="Pairing">
        <source>Pairing</source>
        <translation>Pairing</translation>
    </message>
    <message id="Generating code…">
        <source>Generating code…</source>
        <translation>Generating code…</translation>
    </message>
    <message id="Try Again">
        <source>Try Again</source>
        <translation>Try Again</translation>
    </message>
    <message id="Remote pairing QR code">
        <source>Remote pairing QR code</source>
        <translation>Remote pairing QR code</translation>
    </message>
    <message id="Copy code">
        <source>Copy code</source>
        <translation>Copy code</translation>
    </message>
    <message id="Expires in %@">
        <source>Expires in %@</source>
        <translation>Expires in %@</translation>
    </message>
    <message id="Code expired">
        <source>Code expired</source>
        <translation>Code expired</translation>
    </message>
    <message id="Regenerate">
        <source>Regenerate</source>
        <translation>Regenerate</translation>
    </message>
    <message id="Generate new code">
        <source>Generate new code</source>
        <translation>Generate new code</translation>
    </message>
    <message id="Paired iPhone">
        <source>Paired iPhone</source>
        <translation>Paired iPhone</translation>
    </message>
    <message id="Revoke iPhone">
        <source>Revoke iPhone</source>
        <translation>Revoke iPhone</translation>
    </message>
    <message id="No iPhone paired yet.">
        <source>No iPhone paired yet.</source>
        <translation>No iPhone paired yet.</translation>
    </message>
    <message id="Revoke paired iPhone?">
        <source>Revoke paired iPhone?</source>
        <translation>Revoke paired iPhone?</translation>
    </message>
    <message id="This revokes the current iPhone pairing for this computer. Pair again to reconnect.">
        <source>This revokes the current iPhone pairing for this computer. Pair again to reconnect.</source>
        <translation>This revokes the current iPhone pairing for this computer. Pair again to reconnect.</translation>
    </message>
    <message id="App %@">
        <source>App %@</source>
        <translation>App %@</translation>
    </message>
    <message id="Last seen %@">
        <source>Last seen %@</source>
        <translation>Last seen %@</translation>
    </message>
    <message id="Remote pairing did not return a code.">
        <source>Remote pairing did not return a code.</source>
        <translation>Remote pairing did not return a code.</translation>
    </message>
    <message id="If no dialog appeared, allow screen capture for Vantor Dadeziz in your desktop&#x27;s privacy settings.">
        <source>If no dialog appeared, allow screen capture for Vantor Dadeziz in your desktop's privacy settings.</source>
        <translation>If no dialog appeared, allow screen capture for Vantor Dadeziz in your desktop's privacy settings.</translation>
    </message>
    <message id="Open Privacy Settings">
        <source>Open Privacy Settings</source>
        <translation>Open Privacy Settings</translation>
    </message>
    <message id="Grant">
        <source>Grant</source>
        <translation>Grant</translation>
    </message>
    <message id="System Permissions">
        <source>System Permissions</source>
        <translation>System Permissions</translation>
    </message>
    <message id="The engine may need these permissions for screen capture and UI automation tasks.">
        <source>The engine may need these permissions for screen capture and UI automation tasks.</source>
        <translation>The engine may need these permissions for screen capture and UI automation tasks.</translation>
    </message>
    <message id="Screen Recording">
        <source>Screen Recording</source>
        <translation>Screen Recording</translation>
    </message>
    <message id="Required for screenshot and screen capture tools">
        <source>Required for screenshot and screen capture tools</source>
        <translation>Required for screenshot and screen capture tools</translation>
    </message>
    <message id="Accessibility">
        <source>Accessibility</source>
        <translation>Accessibility</translation>
    </message>
    <message id="Required for UI automation and element inspection">
        <source>Required for UI automation and element inspection</source>
        <translation>Required for UI automation and element inspection</translation>
    </message>
    <message id="Waiting for engine to start…">
        <source>Waiting for engine to start…</source>
        <translation>Waiting for engine to start…</translation>
    </message>
    <message id="Checking…">
        <source>Checking…</source>
        <translation>Checking…</translation>
    </message>
    <message id="Refresh Status">
        <source>Refresh Status</source>
        <translation>Refresh Status</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>Get Started</translation>
    </message>
    <message id="Skip for Now">
        <source>Skip for Now</source>
        <translation>Skip for Now</translation>
    </message>
    <message id="Engine not reachable — start it first, then refresh">
        <source>Engine not reachable — start it first, then refresh</source>
        <translation>Engine not reachable — start it first, then refresh</translation>
    </message>
    <message id="Failed to request permission — engine not reachable">
        <source>Failed to request permission — engine not reachable</source>
        <translation>Failed to request permission — engine not reachable</translation>
    </message>
    <message id="Behavior">
        <source>Behavior</source>
        <translation>Behavior</translation>
    </message>
    <message id="Vantor Voice">
        <source>Vantor Voice</source>
        <translation>Vantor Voice</translation>
    </message>
    <message id="Listen and respond hands-free while Vantor completes real work.">
        <source>Listen and respond hands-free while Vantor completes real work.</source>
        <translation>Listen and respond hands-free while Vantor completes real work.</translation>
    </message>
    <message id="Voice.TokenUsage.Note">
        <source>Voice calls use tokens only during actual conversation — when you speak and Vantor responds. Staying on a call in silence costs nothing.</source>
        <translation>Voice calls use tokens only during actual conversation — when you speak and Vantor responds. Staying on a call in silence costs nothing.</translation>
    </message>
    <message id="Connect to LINE">
        <source>Connect to LINE</source>
        <translation>Connect to LINE</translation>
    </message>
    <message id="Connect to Microsoft Teams">
        <source>Connect to Microsoft Teams</source>
        <translation>Connect to Microsoft Teams</translation>
    </message>
    <message id="Add the Vantor Official Account on LINE, then send the code below to link this account.">
        <source>Add the Vantor Official Account on LINE, then send the code below to link this account.</source>
        <translation>Add the Vantor Official Account on LINE, then send the code below to link this account.</translation>
    </message>
    <message id="In a Teams chat or channel where Vantor is installed, send the command below to link that conversation.">
        <source>In a Teams chat or channel where Vantor is installed, send the command below to link that conversation.</source>
        <translation>In a Teams chat or channel where Vantor is installed, send the command below to link that conversation.</translation>
    </message>
    <message id="QR code to add Vantor on LINE">
        <source>QR code to add Vantor on LINE</source>
        <translation>QR code to add Vantor on LINE</translation>
    </message>
    <message id="Send this code in the chat:">
        <source>Send this code in the chat:</source>
        <translation>Send this code in the chat:</translation>
    </message>
    <message id="Send this command in the Teams conversation:">
        <source>Send this command in the Teams conversation:</source>
        <translation>Send this command in the Teams conversation:</translation>
    </message>
    <message id="Copy command">
        <source>Copy command</source>
        <translation>Copy command</translation>
    </message>
    <message id="Waiting for you to link…">
        <source>Waiting for you to link…</source>
        <translation>Waiting for you to link…</translation>
    </message>
    <message id="Waiting for you to bind in Teams…">
        <source>Waiting for you to bind in Teams…</source>
        <translation>Waiting for you to bind in Teams…</translation>
    </message>
    <message id="Connect">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="No whitespace allowed">
        <source>No whitespace allowed</source>
        <translation>No whitespace allowed</translation>
    </message>
    <message id="Morvane Cloud not configured — check Settings">
        <source>Morvane Cloud not configured — check Settings</source>
        <translation>Morvane Cloud not configured — check Settings</translation>
    </message>
    <message id="Invalid value">
        <source>Invalid value</source>
        <translation>Invalid value</translation>
    </message>
    <message id="Choose an agent">
        <source>Choose an agent</source>
        <translation>Choose an agent</translation>
    </message>
    <message id="Invalid request">
        <source>Invalid request</source>
        <translation>Invalid request</translation>
    </message>
    <message id="This bot is already registered (possibly by another user)">
        <source>This bot is already registered (possibly by another user)</source>
        <translation>This bot is already registered (possibly by another user)</translation>
    </message>
    <message id="This bot could not be registered">
        <source>This bot could not be registered</source>
        <translation>This bot could not be registered</translation>
    </message>
    <message id="Check the highlighted fields">
        <source>Check the highlighted fields</source>
        <translation>Check the highlighted fields</translation>
    </message>
    <message id="WeCom registration failed — please try again">
        <source>WeCom registration failed — please try again</source>
        <translation>WeCom registration failed — please try again</translation>
    </message>
    <message id="WeCom registration failed">
        <source>WeCom registration failed</source>
        <translation>WeCom registration failed</translation>
    </message>
    <message id="This app is already registered (possibly by another user)">
        <source>This app is already registered (possibly by another user)</source>
        <translation>This app is already registered (possibly by another user)</translation>
    </message>
    <message id="This app could not be registered">
        <source>This app could not be registered</source>
        <translation>This app could not be registered</translation>
    </message>
    <message id="Registration failed — please try again">
        <source>Registration failed — please try again</source>
        <translation>Registration failed — please try again</translation>
    </message>
    <message id="Registration failed">
        <source>Registration failed</source>
        <translation>Registration failed</translation>
    </message>
    <message id="Couldn't register the bot — please try again">
        <source>Couldn't register the bot — please try again</source>
        <translation>Couldn't register the bot — please try again</translation>
    </message>
    <message id="WeCom bot registered">
        <source>WeCom bot registered</source>
        <translation>WeCom bot registered</translation>
    </message>
    <message id="WeCom bot saved, but the subscriber didn't start — the gateway will retry">
        <source>WeCom bot saved, but the subscriber didn't start — the gateway will retry</source>
        <translation>WeCom bot saved, but the subscriber didn't start — the gateway will retry</translation>
    </message>
    <message id="Lark bot registered">
        <source>Lark bot registered</source>
        <translation>Lark bot registered</translation>
    </message>
    <message id="Feishu bot registered">
        <source>Feishu bot registered</source>
        <translation>Feishu bot registered</translation>
    </message>
    <message id="Teams bot registered">
        <source>Teams bot registered</source>
        <translation>Teams bot registered</translation>
    </message>
    <message id="Couldn't start WeChat connection — please try again">
        <source>Couldn't start WeChat connection — please try again</source>
        <translation>Couldn't start WeChat connection — please try again</translation>
    </message>
    <message id="Couldn't reach WeChat — please try again">
        <source>Couldn't reach WeChat — please try again</source>
        <translation>Couldn't reach WeChat — please try again</translation>
    </message>
    <message id="Couldn't start LINE pairing — please try again">
        <source>Couldn't start LINE pairing — please try again</source>
        <translation>Couldn't start LINE pairing — please try again</translation>
    </message>
    <message id="LINE connected">
        <source>LINE connected</source>
        <translation>LINE connected</translation>
    </message>
    <message id="Couldn't generate a binding code — please try again">
        <source>Couldn't generate a binding code — please try again</source>
        <translation>Couldn't generate a binding code — please try again</translation>
    </message>
    <message id="Teams conversation connected">
        <source>Teams conversation connected</source>
        <translation>Teams conversation connected</translation>
    </message>
    <message id="Expires in %1">
        <source>Expires in %1</source>
        <translation>Expires in %1</translation>
    </message>
    <message id="Add WeCom Bot">
        <source>Add WeCom Bot</source>
        <translation>Add WeCom Bot</translation>
    </message>
    <message id="Register a smart bot and choose which agent answers incoming messages.">
        <source>Register a smart bot and choose which agent answers incoming messages.</source>
        <translation>Register a smart bot and choose which agent answers incoming messages.</translation>
    </message>
    <message id="Open WeCom admin console to create a smart bot app">
        <source>Open WeCom admin console to create a smart bot app</source>
        <translation>Open WeCom admin console to create a smart bot app</translation>
    </message>
    <message id="Bot ID">
        <source>Bot ID</source>
        <translation>Bot ID</translation>
    </message>
    <message id="Bot Secret">
        <source>Bot Secret</source>
        <translation>Bot Secret</translation>
    </message>
    <message id="No agents available">
        <source>No agents available</source>
        <translation>No agents available</translation>
    </message>
    <message id="Display Name">
        <source>Display Name</source>
        <translation>Display Name</translation>
    </message>
    <message id="Optional">
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message id="Registering…">
        <source>Registering…</source>
        <translation>Registering…</translation>
    </message>
    <message id="Register Bot">
        <source>Register Bot</source>
        <translation>Register Bot</translation>
    </message>
    <message id="Lowercase letters, numbers, and hyphens only">
        <source>Lowercase letters, numbers, and hyphens only</source>
        <translation>Lowercase letters, numbers, and hyphens only</translation>
    </message>
    <message id="This name is reserved">
        <source>This name is reserved</source>
        <translation>This name is reserved</translation>
    </message>
    <message id="A server with this name already exists">
        <source>A server with this name already exists</source>
        <translation>A server with this name already exists</translation>
    </message>
    <message id="PublishedFiles.Download.Started">
        <source>Downloading…</source>
        <translation>Downloading…</translation>
    </message>
    <message id="PublishedFiles.Download.SuccessFormat">
        <source>Saved “%1” to Downloads</source>
        <translation>Saved “%1” to Downloads</translation>
    </message>
    <message id="PublishedFiles.Download.Error.Format">
        <source>Download failed: %1</source>
        <translation>Download failed: %1</translation>
    </message>
    <message id="PublishedFiles.Download.Error.InvalidURL">
        <source>This file has no address that can be downloaded.</source>
        <translation>This file has no address that can be downloaded.</translation>
    </message>
    <message id="PublishedFiles.Download.Error.BadStatusFormat">
        <source>The server answered with an error (HTTP %1).</source>
        <translation>The server answered with an error (HTTP %1).</translation>
    </message>
    <message id="PublishedFiles.Download.Error.TooLarge">
        <source>The file is larger than 256 MB.</source>
        <translation>The file is larger than 256 MB.</translation>
    </message>
    <message id="PublishedFiles.Download.Error.NoFolder">
        <source>The folder for the file could not be made.</source>
        <translation>The folder for the file could not be made.</translation>
    </message>
    <message id="PublishedFiles.Row.Copied">
        <source>Link copied</source>
        <translation>Link copied</translation>
    </message>
    <message id="PublishedFiles.QuickLook.OpenDefault">
        <source>Open with Default Application</source>
        <translation>Open with Default Application</translation>
    </message>
    <message id="Credits.Footer.Format">
        <source>Credits extend your monthly quota at %1 per 1M tokens. Unused credits roll over.</source>
        <translation>Credits extend your monthly quota at %1 per 1M tokens. Unused credits roll over.</translation>
    </message>
    <message id="Credits.TokenEquiv.AmountOnly">
        <source>~%1 tokens</source>
        <translation>~%1 tokens</translation>
    </message>
    <message id="Credits.TokenEquiv.Format">
        <source>~%1 tokens · %2 per 1M token rate</source>
        <translation>~%1 tokens · %2 per 1M token rate</translation>
    </message>
    <message id="Current">
        <source>Current</source>
        <translation>Current</translation>
    </message>
    <message id="Downgrade to %1?">
        <source>Downgrade to %1?</source>
        <translation>Downgrade to %1?</translation>
    </message>
    <message id="Upgrade to %1?">
        <source>Upgrade to %1?</source>
        <translation>Upgrade to %1?</translation>
    </message>
    <message id="Downgrade">
        <source>Downgrade</source>
        <translation>Downgrade</translation>
    </message>
    <message id="Upgrade">
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
    <message id="Downgrading to %1 on %2">
        <source>Downgrading to %1 on %2</source>
        <translation>Downgrading to %1 on %2</translation>
    </message>
    <message id="Enterprise plan">
        <source>Enterprise plan</source>
        <translation>Enterprise plan</translation>
    </message>
    <message id="For power users and large teams">
        <source>For power users and large teams</source>
        <translation>For power users and large teams</translation>
    </message>
    <message id="For professionals and small teams">
        <source>For professionals and small teams</source>
        <translation>For professionals and small teams</translation>
    </message>
    <message id="Get started with basic usage">
        <source>Get started with basic usage</source>
        <translation>Get started with basic usage</translation>
    </message>
    <message id="Monthly Tokens">
        <source>Monthly Tokens</source>
        <translation>Monthly Tokens</translation>
    </message>
    <message id="billing.payment.incomplete.title">
        <source>Your payment is incomplete</source>
        <translation>Your payment is incomplete</translation>
    </message>
    <message id="billing.payment.incomplete.message">
        <source>Finish confirming your payment method to activate your plan.</source>
        <translation>Finish confirming your payment method to activate your plan.</translation>
    </message>
    <message id="billing.payment.pastDue.title">
        <source>Your payment is past due</source>
        <translation>Your payment is past due</translation>
    </message>
    <message id="billing.payment.pastDue.message">
        <source>We couldn't charge your card. Update your payment method to keep your plan.</source>
        <translation>We couldn't charge your card. Update your payment method to keep your plan.</translation>
    </message>
    <message id="billing.usage.currentPeriod">
        <source>Current billing period</source>
        <translation>Current billing period</translation>
    </message>
    <message id="billing.usage.remaining.format">
        <source>%1 remaining</source>
        <translation>%1 remaining</translation>
    </message>
    <message id="billing.usage.usedPercent.format">
        <source>%1% used</source>
        <translation>%1% used</translation>
    </message>
    <message id="Your plan changes to %1 immediately, with a higher monthly token allotment. The prorated difference for the rest of this billing period is charged to your card now.">
        <source>Your plan changes to %1 immediately, with a higher monthly token allotment. The prorated difference for the rest of this billing period is charged to your card now.</source>
        <translation>Your plan changes to %1 immediately, with a higher monthly token allotment. The prorated difference for the rest of this billing period is charged to your card now.</translation>
    </message>
    <message id="Your plan will downgrade to %1 at the end of your current billing period. Until then you stay on your current plan and can keep using it normally; the next period bills at the lower rate with a smaller monthly token allotment.">
        <source>Your plan will downgrade to %1 at the end of your current billing period. Until then you stay on your current plan and can keep using it normally; the next period bills at the lower rate with a smaller monthly token allotment.</source>
        <translation>Your plan will downgrade to %1 at the end of your current billing period. Until then you stay on your current plan and can keep using it normally; the next period bills at the lower rate with a smaller monthly token allotment.</translation>
    </message>
    <message id="billing.plan.yourPlan">
        <source>Your plan</source>
        <translation>Your plan</translation>
    </message>
    <message id="billing.usage.thisPeriod">
        <source>This period</source>
        <translation>This period</translation>
    </message>
    <message id="Cancel downgrade">
        <source>Cancel downgrade</source>
        <translation>Cancel downgrade</translation>
    </message>
    <message id="Manage Subscription">
        <source>Manage Subscription</source>
        <translation>Manage Subscription</translation>
    </message>
    <message id="Grace Tokens">
        <source>Grace Tokens</source>
        <translation>Grace Tokens</translation>
    </message>
    <message id="Overage Tokens">
        <source>Overage Tokens</source>
        <translation>Overage Tokens</translation>
    </message>
    <message id="Credits">
        <source>Credits</source>
        <translation>Credits</translation>
    </message>
    <message id="billing.credits.detail">
        <source>Prepaid credits keep you going after your monthly tokens run out.</source>
        <translation>Prepaid credits keep you going after your monthly tokens run out.</translation>
    </message>
    <message id="Credit Balance">
        <source>Credit Balance</source>
        <translation>Credit Balance</translation>
    </message>
    <message id="Buy">
        <source>Buy</source>
        <translation>Buy</translation>
    </message>
    <message id="Auto-refill when balance runs out">
        <source>Auto-refill when balance runs out</source>
        <translation>Auto-refill when balance runs out</translation>
    </message>
    <message id="Refill amount:">
        <source>Refill amount:</source>
        <translation>Refill amount:</translation>
    </message>
    <message id="billing.plan.choose">
        <source>Choose a plan</source>
        <translation>Choose a plan</translation>
    </message>
    <message id="billing.plan.compareDetail">
        <source>Compare plans and switch whenever you need more.</source>
        <translation>Compare plans and switch whenever you need more.</translation>
    </message>
    <message id="billing.plan.current">
        <source>Your current plan</source>
        <translation>Your current plan</translation>
    </message>
    <message id="billing.plan.viewChange">
        <source>Switch to this plan</source>
        <translation>Switch to this plan</translation>
    </message>
    <message id="Downgrade scheduled">
        <source>Downgrade scheduled</source>
        <translation>Downgrade scheduled</translation>
    </message>
    <message id="Paste your %1 address, then authorize Vantor in the browser page that opens.">
        <source>Paste your %1 address, then authorize Vantor in the browser page that opens.</source>
        <translation>Paste your %1 address, then authorize Vantor in the browser page that opens.</translation>
    </message>
    <message id="Details">
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message id="Connecting…">
        <source>Connecting…</source>
        <translation>Connecting…</translation>
    </message>
    <message id="Edit %1">
        <source>Edit %1</source>
        <translation>Edit %1</translation>
    </message>
    <message id="e.g. github, twitter-mcp">
        <source>e.g. github, twitter-mcp</source>
        <translation>e.g. github, twitter-mcp</translation>
    </message>
    <message id="Type">
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message id="stdio (subprocess)">
        <source>stdio (subprocess)</source>
        <translation>stdio (subprocess)</translation>
    </message>
    <message id="http (remote URL)">
        <source>http (remote URL)</source>
        <translation>http (remote URL)</translation>
    </message>
    <message id="Args">
        <source>Args</source>
        <translation>Args</translation>
    </message>
    <message id="Environment Variables">
        <source>Environment Variables</source>
        <translation>Environment Variables</translation>
    </message>
    <message id="Add Variable">
        <source>Add Variable</source>
        <translation>Add Variable</translation>
    </message>
    <message id="Context (optional)">
        <source>Context (optional)</source>
        <translation>Context (optional)</translation>
    </message>
    <message id="Instructions for the LLM on how to use this server">
        <source>Instructions for the LLM on how to use this server</source>
        <translation>Instructions for the LLM on how to use this server</translation>
    </message>
    <message id="Save &amp; Connect">
        <source>Save &amp; Connect</source>
        <translation>Save &amp; Connect</translation>
    </message>
    <message id="unnamed">
        <source>unnamed</source>
        <translation>unnamed</translation>
    </message>
    <message id="No URL configured">
        <source>No URL configured</source>
        <translation>No URL configured</translation>
    </message>
    <message id="Missing credentials">
        <source>Missing credentials</source>
        <translation>Missing credentials</translation>
    </message>
    <message id="Open the setup guide">
        <source>Open the setup guide</source>
        <translation>Open the setup guide</translation>
    </message>
    <message id="MCPServers.Applying.Hint">
        <source>Applying…</source>
        <translation>Applying…</translation>
    </message>
    <message id="MCPServers.Enabling.Hint">
        <source>Waiting for sign-in in the browser…</source>
        <translation>Waiting for sign-in in the browser…</translation>
    </message>
    <message id="MCPServers.Enabling.HintAuthorized">
        <source>Connecting…</source>
        <translation>Connecting…</translation>
    </message>
    <message id="MCPServers.Applying.Failed">
        <source>Failed to apply</source>
        <translation>Failed to apply</translation>
    </message>
    <message id="MCPServers.Enabling.Timeout">
        <source>Timed out while enabling</source>
        <translation>Timed out while enabling</translation>
    </message>
    <message id="MCPServers.Enabling.Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="Add self-built Teams bot">
        <source>Add self-built Teams bot</source>
        <translation>Add self-built Teams bot</translation>
    </message>
    <message id="Register your own Bot Framework app so its credentials handle inbound and outbound Teams messages.">
        <source>Register your own Bot Framework app so its credentials handle inbound and outbound Teams messages.</source>
        <translation>Register your own Bot Framework app so its credentials handle inbound and outbound Teams messages.</translation>
    </message>
    <message id="Open Teams Developer Portal to create a bot">
        <source>Open Teams Developer Portal to create a bot</source>
        <translation>Open Teams Developer Portal to create a bot</translation>
    </message>
    <message id="App ID">
        <source>App ID</source>
        <translation>App ID</translation>
    </message>
    <message id="App Password">
        <source>App Password</source>
        <translation>App Password</translation>
    </message>
    <message id="client secret">
        <source>client secret</source>
        <translation>client secret</translation>
    </message>
    <message id="Register bot">
        <source>Register bot</source>
        <translation>Register bot</translation>
    </message>
    <message id="Connect to WeChat">
        <source>Connect to WeChat</source>
        <translation>Connect to WeChat</translation>
    </message>
    <message id="Scan with WeChat on your phone; once linked, DMs wake your agent.">
        <source>Scan with WeChat on your phone; once linked, DMs wake your agent.</source>
        <translation>Scan with WeChat on your phone; once linked, DMs wake your agent.</translation>
    </message>
    <message id="QR code expired">
        <source>QR code expired</source>
        <translation>QR code expired</translation>
    </message>
    <message id="The code is only valid for a few minutes. Generate a new one to try again.">
        <source>The code is only valid for a few minutes. Generate a new one to try again.</source>
        <translation>The code is only valid for a few minutes. Generate a new one to try again.</translation>
    </message>
    <message id="Generate new QR code">
        <source>Generate new QR code</source>
        <translation>Generate new QR code</translation>
    </message>
    <message id="QR code to link WeChat">
        <source>QR code to link WeChat</source>
        <translation>QR code to link WeChat</translation>
    </message>
    <message id="Scanned — confirm on your phone…">
        <source>Scanned — confirm on your phone…</source>
        <translation>Scanned — confirm on your phone…</translation>
    </message>
    <message id="Waiting for scan…">
        <source>Waiting for scan…</source>
        <translation>Waiting for scan…</translation>
    </message>
    <message id="Open WeChat, tap “+” → “Scan”, and scan the QR code above.">
        <source>Open WeChat, tap “+” → “Scan”, and scan the QR code above.</source>
        <translation>Open WeChat, tap “+” → “Scan”, and scan the QR code above.</translation>
    </message>
    <message id="Try again">
        <source>Try again</source>
        <translation>Try again</translation>
    </message>
    <message id="Generating QR code…">
        <source>Generating QR code…</source>
        <translation>Generating QR code…</translation>
    </message>
    <message id="Connected &amp; listening">
        <source>Connected &amp; listening</source>
        <translation>Connected &amp; listening</translation>
    </message>
    <message id="Direct messages from WeChat will be handled by “%1”.">
        <source>Direct messages from WeChat will be handled by “%1”.</source>
        <translation>Direct messages from WeChat will be handled by “%1”.</translation>
    </message>
    <message id="Enable user basic info">
        <source>Enable user basic info</source>
        <translation>Enable user basic info</translation>
    </message>
    <message id="Grant the user basic info permission so usernames display correctly in conversation titles.">
        <source>Grant the user basic info permission so usernames display correctly in conversation titles.</source>
        <translation>Grant the user basic info permission so usernames display correctly in conversation titles.</translation>
    </message>
    <message id="Open permissions page">
        <source>Open permissions page</source>
        <translation>Open permissions page</translation>
    </message>
    <message id="View Lark Bot">
        <source>View Lark Bot</source>
        <translation>View Lark Bot</translation>
    </message>
    <message id="View Feishu Bot">
        <source>View Feishu Bot</source>
        <translation>View Feishu Bot</translation>
    </message>
    <message id="Add Lark Bot">
        <source>Add Lark Bot</source>
        <translation>Add Lark Bot</translation>
    </message>
    <message id="Add Feishu Bot">
        <source>Add Feishu Bot</source>
        <translation>Add Feishu Bot</translation>
    </message>
    <message id="Review the configuration you used when registering this bot.">
        <source>Review the configuration you used when registering this bot.</source>
        <translation>Review the configuration you used when registering this bot.</translation>
    </message>
    <message id="Create a Lark bot app and choose which agent answers incoming messages.">
        <source>Create a Lark bot app and choose which agent answers incoming messages.</source>
        <translation>Create a Lark bot app and choose which agent answers incoming messages.</translation>
    </message>
    <message id="Create a Feishu bot app and choose which agent answers incoming messages.">
        <source>Create a Feishu bot app and choose which agent answers incoming messages.</source>
        <translation>Create a Feishu bot app and choose which agent answers incoming messages.</translation>
    </message>
    <message id="Open developer portal to create a Lark bot app">
        <source>Open developer portal to create a Lark bot app</source>
        <translation>Open developer portal to create a Lark bot app</translation>
    </message>
    <message id="Open developer portal to create a Feishu bot app">
        <source>Open developer portal to create a Feishu bot app</source>
        <translation>Open developer portal to create a Feishu bot app</translation>
    </message>
    <message id="Registered">
        <source>Registered</source>
        <translation>Registered</translation>
    </message>
    <message id="App Secret">
        <source>App Secret</source>
        <translation>App Secret</translation>
    </message>
    <message id="Ready to record">
        <source>Ready to record</source>
        <translation>Ready to record</translation>
    </message>
    <message id="Meeting recording failed">
        <source>Meeting recording failed</source>
        <translation>Meeting recording failed</translation>
    </message>
    <message id="Record a meeting and Vantor will create notes in Tasks.">
        <source>Record a meeting and Vantor will create notes in Tasks.</source>
        <translation>Record a meeting and Vantor will create notes in Tasks.</translation>
    </message>
    <message id="Finished meeting notes appear in Tasks.">
        <source>Finished meeting notes appear in Tasks.</source>
        <translation>Finished meeting notes appear in Tasks.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Header">
        <source>Meeting recordings</source>
        <translation>Meeting recordings</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Footer">
        <source>Recordings stay on this computer until their notes are delivered, then they are deleted.</source>
        <translation>Recordings stay on this computer until their notes are delivered, then they are deleted.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.AudioCoverageReview">
        <source>Some audio was lost when audio devices changed. Check the notes for gaps.</source>
        <translation>Some audio was lost when audio devices changed. Check the notes for gaps.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.ShowInFinder">
        <source>Show in File Manager</source>
        <translation>Show in File Manager</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Cancel.Action">
        <source>Delete Recording</source>
        <translation>Delete Recording</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="Settings.Meetings.Jobs.RetryCleanup">
        <source>Retry Clean-up</source>
        <translation>Retry Clean-up</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Cancel.Title">
        <source>Delete this meeting recording?</source>
        <translation>Delete this meeting recording?</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Cancel.Message">
        <source>The recording and its audio are deleted from this computer and no notes are made from it. This cannot be undone.</source>
        <translation>The recording and its audio are deleted from this computer and no notes are made from it. This cannot be undone.</translation>
    </message>
    <message id="meeting.start.blocked.mic_denied">
        <source>Vantor can't use the microphone. Allow microphone access in Settings → Permissions.</source>
        <translation>Vantor can't use the microphone. Allow microphone access in Settings → Permissions.</translation>
    </message>
    <message id="meeting.start.blocked.insufficient_disk">
        <source>Not enough free disk space to record a meeting.</source>
        <translation>Not enough free disk space to record a meeting.</translation>
    </message>
    <message id="meeting.start.blocked.capture_release">
        <source>The last recording is still releasing the audio devices. Try again in a moment.</source>
        <translation>The last recording is still releasing the audio devices. Try again in a moment.</translation>
    </message>
    <message id="meeting.autodetect.island.title">
        <source>Meeting detected</source>
        <translation>Meeting detected</translation>
    </message>
    <message id="meeting.autodetect.island.detail">
        <source>Record this meeting and create notes in Tasks?</source>
        <translation>Record this meeting and create notes in Tasks?</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Header">
        <source>Custom vocabulary</source>
        <translation>Custom vocabulary</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Intro">
        <source>Names, products and terms that transcription should spell the way you do.</source>
        <translation>Names, products and terms that transcription should spell the way you do.</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Placeholder">
        <source>For example: Morvane, Dana Okafor, Q3 roadmap</source>
        <translation>For example: Morvane, Dana Okafor, Q3 roadmap</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.SeparatorGuide">
        <source>Separate terms with commas, semicolons or new lines.</source>
        <translation>Separate terms with commas, semicolons or new lines.</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Count">
        <source>%1 of %2 terms</source>
        <translation>%1 of %2 terms</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Unsaved">
        <source>Unsaved changes</source>
        <translation>Unsaved changes</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Saved">
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Usage">
        <source>Sent with each recorded meeting to improve its transcription.</source>
        <translation>Sent with each recorded meeting to improve its transcription.</translation>
    </message>
    <message id="Settings.Meetings.AutoDetect.Header">
        <source>Automatic detection</source>
        <translation>Automatic detection</translation>
    </message>
    <message id="Settings.Meetings.AutoDetect.Label">
        <source>Offer to record meetings</source>
        <translation>Offer to record meetings</translation>
    </message>
    <message id="Settings.Meetings.AutoDetect.Detail">
        <source>When Zoom, Microsoft Teams or Tencent Meeting uses the microphone, Vantor asks whether to record.</source>
        <translation>When Zoom, Microsoft Teams or Tencent Meeting uses the microphone, Vantor asks whether to record.</translation>
    </message>
    <message id="Settings.Meetings.Privacy.Header">
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message id="Settings.Meetings.Privacy.Note">
        <source>Recordings stay on this computer until they are transcribed. Nothing is recorded without your approval.</source>
        <translation>Recordings stay on this computer until they are transcribed. Nothing is recorded without your approval.</translation>
    </message>
    <message id="QuickStart.Badge.Beta">
        <source>Beta</source>
        <translation>Beta</translation>
    </message>
    <message id="QuickStart.Badge.Connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="QuickStart.Badge.Enabled">
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message id="Needs setup">
        <source>Needs setup</source>
        <translation>Needs setup</translation>
    </message>
    <message id="Dashboard.VoicePill.Hint.Start">
        <source>%1 to start a call</source>
        <translation>%1 to start a call</translation>
    </message>
    <message id="Dashboard.VoicePill.MicOffHint">
        <source>%1 or click the mic to restore</source>
        <translation>%1 or click the mic to restore</translation>
    </message>
    <message id="Dashboard.VoicePill.MicOffHintClick">
        <source>Click the mic to restore</source>
        <translation>Click the mic to restore</translation>
    </message>
    <message id="Dashboard.VoicePill.InterruptHint">
        <source>%1 to interrupt · Esc to end the call</source>
        <translation>%1 to interrupt · Esc to end the call</translation>
    </message>
    <message id="Dashboard.VoicePill.MicHint">
        <source>%1 to turn the mic off · Esc to end the call</source>
        <translation>%1 to turn the mic off · Esc to end the call</translation>
    </message>
    <message id="Dashboard.VoicePill.MicHintClick">
        <source>Click the mic to turn it off · Esc to end the call</source>
        <translation>Click the mic to turn it off · Esc to end the call</translation>
    </message>
    <message id="Dashboard.VoicePill.EscEnd">
        <source>Esc to end the call</source>
        <translation>Esc to end the call</translation>
    </message>
    <message id="Dashboard.Hero.Greeting">
        <source>%1, Welcome to Vantor</source>
        <translation>%1, Welcome to Vantor</translation>
    </message>
    <message id="Dashboard.Overview.NoUsage">
        <source>—</source>
        <translation>—</translation>
    </message>
    <message id="Dashboard.Overview.UsageOfLimit">
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message id="Workspace">
        <source>Workspace</source>
        <translation>Workspace</translation>
    </message>
    <message id="Dashboard.Banner.Awaiting">
        <source>Awaiting</source>
        <translation>Awaiting</translation>
    </message>
    <message id="Dashboard.Card.Dismiss.Tooltip">
        <source>Don't show this again</source>
        <translation>Don't show this again</translation>
    </message>
    <message id="Dashboard.Setup.HideAll">
        <source>Show fewer setup suggestions</source>
        <translation>Show fewer setup suggestions</translation>
    </message>
    <message id="Dashboard.Setup.ShowAll">
        <source>Show all setup suggestions</source>
        <translation>Show all setup suggestions</translation>
    </message>
    <message id="Dashboard.MemorySheet.Title">
        <source>Turn on Episodic Memory?</source>
        <translation>Turn on Episodic Memory?</translation>
    </message>
    <message id="Dashboard.MemorySheet.Body">
        <source>Vantor remembers the people, projects, and decisions that matter across your conversations. You can switch it off at any time in Settings.</source>
        <translation>Vantor remembers the people, projects, and decisions that matter across your conversations. You can switch it off at any time in Settings.</translation>
    </message>
    <message id="Add Bot">
        <source>Add Bot</source>
        <translation>Add Bot</translation>
    </message>
    <message id="All messages">
        <source>All messages</source>
        <translation>All messages</translation>
    </message>
    <message id="Channel">
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message id="Chat with your agent on LINE">
        <source>Chat with your agent on LINE</source>
        <translation>Chat with your agent on LINE</translation>
    </message>
    <message id="Connect WeChat">
        <source>Connect WeChat</source>
        <translation>Connect WeChat</translation>
    </message>
    <message id="Connect a Teams conversation, then @mention or DM Vantor there to trigger tasks.">
        <source>Connect a Teams conversation, then @mention or DM Vantor there to trigger tasks.</source>
        <translation>Connect a Teams conversation, then @mention or DM Vantor there to trigger tasks.</translation>
    </message>
    <message id="Connect bot">
        <source>Connect bot</source>
        <translation>Connect bot</translation>
    </message>
    <message id="Conversation">
        <source>Conversation</source>
        <translation>Conversation</translation>
    </message>
    <message id="Create bot">
        <source>Create bot</source>
        <translation>Create bot</translation>
    </message>
    <message id="Delete Teams bot">
        <source>Delete Teams bot</source>
        <translation>Delete Teams bot</translation>
    </message>
    <message id="Delete WeCom bot">
        <source>Delete WeCom bot</source>
        <translation>Delete WeCom bot</translation>
    </message>
    <message id="Delete bot">
        <source>Delete bot</source>
        <translation>Delete bot</translation>
    </message>
    <message id="Direct message">
        <source>Direct message</source>
        <translation>Direct message</translation>
    </message>
    <message id="Disconnect WeChat account">
        <source>Disconnect WeChat account</source>
        <translation>Disconnect WeChat account</translation>
    </message>
    <message id="Disconnect conversation">
        <source>Disconnect conversation</source>
        <translation>Disconnect conversation</translation>
    </message>
    <message id="Disconnected">
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message id="Engine offline">
        <source>Engine offline</source>
        <translation>Engine offline</translation>
    </message>
    <message id="Engine online">
        <source>Engine online</source>
        <translation>Engine online</translation>
    </message>
    <message id="Failed">
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message id="Feishu bots refreshed">
        <source>Feishu bots refreshed</source>
        <translation>Feishu bots refreshed</translation>
    </message>
    <message id="Group chat">
        <source>Group chat</source>
        <translation>Group chat</translation>
    </message>
    <message id="LINE connection isn't available right now">
        <source>LINE connection isn't available right now</source>
        <translation>LINE connection isn't available right now</translation>
    </message>
    <message id="Lark bots refreshed">
        <source>Lark bots refreshed</source>
        <translation>Lark bots refreshed</translation>
    </message>
    <message id="Loading accounts…">
        <source>Loading accounts…</source>
        <translation>Loading accounts…</translation>
    </message>
    <message id="Loading bots…">
        <source>Loading bots…</source>
        <translation>Loading bots…</translation>
    </message>
    <message id="Loading chats…">
        <source>Loading chats…</source>
        <translation>Loading chats…</translation>
    </message>
    <message id="Login expired — disconnect and scan again to reconnect.">
        <source>Login expired — disconnect and scan again to reconnect.</source>
        <translation>Login expired — disconnect and scan again to reconnect.</translation>
    </message>
    <message id="Mentions only">
        <source>Mentions only</source>
        <translation>Mentions only</translation>
    </message>
    <message id="Mentions only (needs Bot ID)">
        <source>Mentions only (needs Bot ID)</source>
        <translation>Mentions only (needs Bot ID)</translation>
    </message>
    <message id="No chats found — make sure the bot is added to at least one group">
        <source>No chats found — make sure the bot is added to at least one group</source>
        <translation>No chats found — make sure the bot is added to at least one group</translation>
    </message>
    <message id="No self-built bots. Most users connect with the official Vantor bot above.">
        <source>No self-built bots. Most users connect with the official Vantor bot above.</source>
        <translation>No self-built bots. Most users connect with the official Vantor bot above.</translation>
    </message>
    <message id="Open the Lark/Feishu setup guide">
        <source>Open the Lark/Feishu setup guide</source>
        <translation>Open the Lark/Feishu setup guide</translation>
    </message>
    <message id="Open the Teams setup guide">
        <source>Open the Teams setup guide</source>
        <translation>Open the Teams setup guide</translation>
    </message>
    <message id="Open the WeCom setup guide">
        <source>Open the WeCom setup guide</source>
        <translation>Open the WeCom setup guide</translation>
    </message>
    <message id="Reconnect needed">
        <source>Reconnect needed</source>
        <translation>Reconnect needed</translation>
    </message>
    <message id="Refresh Feishu bots">
        <source>Refresh Feishu bots</source>
        <translation>Refresh Feishu bots</translation>
    </message>
    <message id="Refresh Lark bots">
        <source>Refresh Lark bots</source>
        <translation>Refresh Lark bots</translation>
    </message>
    <message id="Refresh WeChat accounts">
        <source>Refresh WeChat accounts</source>
        <translation>Refresh WeChat accounts</translation>
    </message>
    <message id="Refresh WeCom bots">
        <source>Refresh WeCom bots</source>
        <translation>Refresh WeCom bots</translation>
    </message>
    <message id="Setup guide">
        <source>Setup guide</source>
        <translation>Setup guide</translation>
    </message>
    <message id="Silent">
        <source>Silent</source>
        <translation>Silent</translation>
    </message>
    <message id="Unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="WeChat accounts refreshed">
        <source>WeChat accounts refreshed</source>
        <translation>WeChat accounts refreshed</translation>
    </message>
    <message id="WeCom bots refreshed">
        <source>WeCom bots refreshed</source>
        <translation>WeCom bots refreshed</translation>
    </message>
    <message id="Auto-detect">
        <source>Auto-detect</source>
        <translation>Auto-detect</translation>
    </message>
    <message id="中文">
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message id="Voice.Agent.Info">
        <source>The agent Vantor uses by default on calls. You can also just say "switch to the XX agent" during a call.</source>
        <translation>The agent Vantor uses by default on calls. You can also just say "switch to the XX agent" during a call.</translation>
    </message>
    <message id="Voice.BargeIn.Label">
        <source>Interruptions</source>
        <translation>Interruptions</translation>
    </message>
    <message id="Voice.BargeIn.Info">
        <source>Interrupt Vantor anytime while it's speaking, for a more natural conversation. Best with headphones — on speakers the mic picks up Vantor's own voice and can mistake it for you, cutting off mid-sentence.</source>
        <translation>Interrupt Vantor anytime while it's speaking, for a more natural conversation. Best with headphones — on speakers the mic picks up Vantor's own voice and can mistake it for you, cutting off mid-sentence.</translation>
    </message>
    <message id="Voice.BargeIn.FinishThenListen">
        <source>Finish then listen</source>
        <translation>Finish then listen</translation>
    </message>
    <message id="Voice.BargeIn.Interruptible">
        <source>Interruptible</source>
        <translation>Interruptible</translation>
    </message>
    <message id="Voice.FastEffort.Label">
        <source>Fast responses on calls</source>
        <translation>Fast responses on calls</translation>
    </message>
    <message id="Voice.FastEffort.Footer">
        <source>Vantor answers calls with a quicker, lighter effort. Turn off for more thorough replies.</source>
        <translation>Vantor answers calls with a quicker, lighter effort. Turn off for more thorough replies.</translation>
    </message>
    <message id="Voice.FastEffort.UnavailableFooter">
        <source>The running engine does not offer fast responses. Update the engine to use them.</source>
        <translation>The running engine does not offer fast responses. Update the engine to use them.</translation>
    </message>
    <message id="Voice.FastEffort.CheckingFooter">
        <source>Checking whether the engine offers fast responses…</source>
        <translation>Checking whether the engine offers fast responses…</translation>
    </message>
    <message id="Voice.Usage.Header">
        <source>How to use</source>
        <translation>How to use</translation>
    </message>
    <message id="Voice.Usage.Trigger">
        <source>Trigger: %@</source>
        <translation>Trigger: %@</translation>
    </message>
    <message id="Voice.Usage.Interrupt">
        <source>Interrupt the reply</source>
        <translation>Interrupt the reply</translation>
    </message>
    <message id="Voice.Usage.Interrupt.Effect">
        <source>Press the trigger while Vantor is speaking</source>
        <translation>Press the trigger while Vantor is speaking</translation>
    </message>
    <message id="Voice.Usage.Mic">
        <source>Turn the mic off / back on</source>
        <translation>Turn the mic off / back on</translation>
    </message>
    <message id="Voice.Usage.Mic.Info">
        <source>The mic comes back automatically after Vantor speaks the result. Handy for meetings or discussions — let Vantor run the task while you talk.</source>
        <translation>The mic comes back automatically after Vantor speaks the result. Handy for meetings or discussions — let Vantor run the task while you talk.</translation>
    </message>
    <message id="Voice.Usage.Mic.Effect">
        <source>Press the trigger during a call</source>
        <translation>Press the trigger during a call</translation>
    </message>
    <message id="Voice.Usage.Mic.Effect.Click">
        <source>Click the mic icon during a call</source>
        <translation>Click the mic icon during a call</translation>
    </message>
    <message id="Voice.Usage.End">
        <source>End the call</source>
        <translation>End the call</translation>
    </message>
    <message id="Voice.Usage.End.Effect">
        <source>Press Esc</source>
        <translation>Press Esc</translation>
    </message>
    <message id="Computer Use permission unavailable — update or restart the engine">
        <source>Computer Use permission unavailable — update or restart the engine</source>
        <translation>Computer Use permission unavailable — update or restart the engine</translation>
    </message>
    <message id="Could not update the Computer Use permission">
        <source>Could not update the Computer Use permission</source>
        <translation>Could not update the Computer Use permission</translation>
    </message>
    <message id="Could not clear saved Computer Use app blocks">
        <source>Could not clear saved Computer Use app blocks</source>
        <translation>Could not clear saved Computer Use app blocks</translation>
    </message>
    <message id="Not required on this system">
        <source>Not required on this system</source>
        <translation>Not required on this system</translation>
    </message>
    <message id="Permissions.SystemAudio.Title">
        <source>System Audio</source>
        <translation>System Audio</translation>
    </message>
    <message id="Permissions.SystemAudio.Detail">
        <source>Meeting capture records the sound server's output monitor; no permission is needed.</source>
        <translation>Meeting capture records the sound server's output monitor; no permission is needed.</translation>
    </message>
    <message id="Permissions.OpenSystemSettings">
        <source>Open System Settings</source>
        <translation>Open System Settings</translation>
    </message>
    <message id="Permissions.ComputerControl.Footer">
        <source>Computer Use needs the engine's screen capture and accessibility permissions.</source>
        <translation>Computer Use needs the engine's screen capture and accessibility permissions.</translation>
    </message>
    <message id="App Access">
        <source>App Access</source>
        <translation>App Access</translation>
    </message>
    <message id="Computer Control">
        <source>Computer Control</source>
        <translation>Computer Control</translation>
    </message>
    <message id="Microphone">
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message id="Required for voice conversations and meeting capture">
        <source>Required for voice conversations and meeting capture</source>
        <translation>Required for voice conversations and meeting capture</translation>
    </message>
    <message id="Required for UI automation and shortcuts">
        <source>Required for UI automation and shortcuts</source>
        <translation>Required for UI automation and shortcuts</translation>
    </message>
    <message id="Always Allow Computer Use">
        <source>Always Allow Computer Use</source>
        <translation>Always Allow Computer Use</translation>
    </message>
    <message id="Enabled for permitted apps and automated tasks">
        <source>Enabled for permitted apps and automated tasks</source>
        <translation>Enabled for permitted apps and automated tasks</translation>
    </message>
    <message id="Required before Vantor can observe or control apps">
        <source>Required before Vantor can observe or control apps</source>
        <translation>Required before Vantor can observe or control apps</translation>
    </message>
    <message id="Saved App Blocks">
        <source>Saved App Blocks</source>
        <translation>Saved App Blocks</translation>
    </message>
    <message id="%n user-saved blocks" numerus="yes">
        <source>%n user-saved blocks</source>
        <translation>
            <numerusform>%n user-saved blocks</numerusform>
            <numerusform>%n user-saved blocks</numerusform>
        </translation>
    </message>
    <message id="Voice.Devices.Header">
        <source>Audio Devices</source>
        <translation>Audio Devices</translation>
    </message>
    <message id="Voice.Devices.Footer">
        <source>Device changes take effect on the next call.</source>
        <translation>Device changes take effect on the next call.</translation>
    </message>
    <message id="Voice.Devices.Mic">
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message id="Voice.Devices.Speaker">
        <source>Speaker</source>
        <translation>Speaker</translation>
    </message>
    <message id="Voice.Devices.Auto">
        <source>Automatic (system default)</source>
        <translation>Automatic (system default)</translation>
    </message>
    <message id="Voice.Devices.Disconnected">
        <source>Selected device (disconnected)</source>
        <translation>Selected device (disconnected)</translation>
    </message>
    <message id="Voice.Persona.Header">
        <source>Instructions</source>
        <translation>Instructions</translation>
    </message>
    <message id="Voice.Persona.UseGlobal">
        <source>Use my global instructions</source>
        <translation>Use my global instructions</translation>
    </message>
    <message id="Voice.Persona.Placeholder">
        <source>Describe how Vantor should talk with you — your name, tone, and anything it should always know.</source>
        <translation>Describe how Vantor should talk with you — your name, tone, and anything it should always know.</translation>
    </message>
    <message id="Voice.Persona.Save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="Voice.Persona.Footer.Custom">
        <source>In voice calls Vantor uses only these instructions. Changes take effect on the next call.</source>
        <translation>In voice calls Vantor uses only these instructions. Changes take effect on the next call.</translation>
    </message>
    <message id="Voice.Persona.Footer.Global">
        <source>Vantor draws on your global instructions and memory to know who you are. Turn this off to write voice-only instructions instead.</source>
        <translation>Vantor draws on your global instructions and memory to know who you are. Turn this off to write voice-only instructions instead.</translation>
    </message>
    <message id="Voice.Advanced.Header">
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message id="Voice.AudioProcessing.Label">
        <source>Audio Processing</source>
        <translation>Audio Processing</translation>
    </message>
    <message id="Voice.AudioProcessing.Auto">
        <source>Automatic (Recommended)</source>
        <translation>Automatic (Recommended)</translation>
    </message>
    <message id="Voice.AudioProcessing.MacVoice">
        <source>System voice processing</source>
        <translation>System voice processing</translation>
    </message>
    <message id="Voice.AudioProcessing.CleanDevice">
        <source>Clean device input</source>
        <translation>Clean device input</translation>
    </message>
    <message id="Voice.AudioProcessing.Footer.MacVoice">
        <source>Helps when Vantor plays through speakers and the microphone may hear it.</source>
        <translation>Helps when Vantor plays through speakers and the microphone may hear it.</translation>
    </message>
    <message id="Voice.AudioProcessing.Footer.CleanDevice">
        <source>For microphones or apps that already clean up voice.</source>
        <translation>For microphones or apps that already clean up voice.</translation>
    </message>
    <message id="Voice.AudioProcessing.Footer.Auto">
        <source>Vantor chooses the best microphone processing for the selected devices.</source>
        <translation>Vantor chooses the best microphone processing for the selected devices.</translation>
    </message>
    <message id="Voice.AXWarn.Row">
        <source>Keyboard shortcuts need Accessibility permission</source>
        <translation>Keyboard shortcuts need Accessibility permission</translation>
    </message>
    <message id="Voice.AXWarn.OpenPermissions">
        <source>Open Permissions</source>
        <translation>Open Permissions</translation>
    </message>
    <message id="Requesting…">
        <source>Requesting…</source>
        <translation>Requesting…</translation>
    </message>
    <message id="MemoryAtlas.Web.LoadFailed">
        <source>The memory atlas could not be drawn.</source>
        <translation>The memory atlas could not be drawn.</translation>
    </message>
    <message id="MemoryAtlas.Web.Boot">
        <source>Laying out your memory…</source>
        <translation>Laying out your memory…</translation>
    </message>
    <message id="MemoryAtlas.Web.Bundle">
        <source>Memory bundle</source>
        <translation>Memory bundle</translation>
    </message>
    <message id="MemoryAtlas.Web.Busy">
        <source>Arranging…</source>
        <translation>Arranging…</translation>
    </message>
    <message id="MemoryAtlas.Web.Section.Types">
        <source>Types</source>
        <translation>Types</translation>
    </message>
    <message id="MemoryAtlas.Web.Section.Filters">
        <source>Filters</source>
        <translation>Filters</translation>
    </message>
    <message id="MemoryAtlas.Web.Search.Placeholder">
        <source>Search entities</source>
        <translation>Search entities</translation>
    </message>
    <message id="MemoryAtlas.Web.Search.Matches">
        <source>matches</source>
        <translation>matches</translation>
    </message>
    <message id="MemoryAtlas.Web.Search.NoMatches">
        <source>No matches</source>
        <translation>No matches</translation>
    </message>
    <message id="MemoryAtlas.Web.Filter.HideOther">
        <source>Hide other types</source>
        <translation>Hide other types</translation>
    </message>
    <message id="MemoryAtlas.Web.Filter.MinSupport">
        <source>Minimum support</source>
        <translation>Minimum support</translation>
    </message>
    <message id="MemoryAtlas.Web.Reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="MemoryAtlas.Web.Hint.Line1">
        <source>Drag to move, scroll to zoom.</source>
        <translation>Drag to move, scroll to zoom.</translation>
    </message>
    <message id="MemoryAtlas.Web.Hint.Line2">
        <source>Click an entity to see its facts.</source>
        <translation>Click an entity to see its facts.</translation>
    </message>
    <message id="MemoryAtlas.Web.Hint.Line3">
        <source>Press Esc to clear the selection.</source>
        <translation>Press Esc to clear the selection.</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Type">
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Scope">
        <source>Scope</source>
        <translation>Scope</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Degree">
        <source>Connections</source>
        <translation>Connections</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Support">
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message id="MemoryAtlas.Web.Legend.Toggle">
        <source>Legend</source>
        <translation>Legend</translation>
    </message>
    <message id="MemoryAtlas.Web.NoMatch">
        <source>Nothing matches these filters.</source>
        <translation>Nothing matches these filters.</translation>
    </message>
    <message id="MemoryAtlas.Web.NoMatch.Reset">
        <source>Reset filters</source>
        <translation>Reset filters</translation>
    </message>
    <message id="MemoryAtlas.Web.Legend.Other">
        <source>Other types</source>
        <translation>Other types</translation>
    </message>
    <message id="MemoryAtlas.Web.Legend.OtherShort">
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message id="MemoryAtlas.Web.Showing">
        <source>Showing</source>
        <translation>Showing</translation>
    </message>
    <message id="MemoryAtlas.Web.Facts">
        <source>Facts</source>
        <translation>Facts</translation>
    </message>
    <message id="MemoryAtlas.Web.Facts.More">
        <source>more</source>
        <translation>more</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Constellation">
        <source>Constellation</source>
        <translation>Constellation</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Strata">
        <source>Strata</source>
        <translation>Strata</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Domains">
        <source>Domains</source>
        <translation>Domains</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Timeline">
        <source>Timeline</source>
        <translation>Timeline</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Attention">
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.People">
        <source>People</source>
        <translation>People</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Orgs">
        <source>Organizations</source>
        <translation>Organizations</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Projects">
        <source>Projects</source>
        <translation>Projects</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Tools">
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Concepts">
        <source>Concepts</source>
        <translation>Concepts</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Docs">
        <source>Documents</source>
        <translation>Documents</translation>
    </message>
    <message id="MemoryAtlas.Web.Timeline.Undated">
        <source>Undated</source>
        <translation>Undated</translation>
    </message>
    <message id="MemoryAtlas.Web.Attention.Rim">
        <source>Rarely recalled</source>
        <translation>Rarely recalled</translation>
    </message>
    <message id="MemoryAtlas.Web.Attention.Core">
        <source>Often recalled</source>
        <translation>Often recalled</translation>
    </message>
    <message id="MemoryAtlas.NativeLoading">
        <source>Loading memory…</source>
        <translation>Loading memory…</translation>
    </message>
    <message id="MemoryAtlas.Unsupported.Title">
        <source>Memory Atlas isn't available</source>
        <translation>Memory Atlas isn't available</translation>
    </message>
    <message id="MemoryAtlas.Sparse.Title">
        <source>Not enough to draw yet</source>
        <translation>Not enough to draw yet</translation>
    </message>
    <message id="MemoryAtlas.Sparse.Subtitle">
        <source>As Vantor remembers more people, projects and how they relate, they will appear here.</source>
        <translation>As Vantor remembers more people, projects and how they relate, they will appear here.</translation>
    </message>
    <message id="MemoryAtlas.Empty.OpenSettings">
        <source>Open Settings</source>
        <translation>Open Settings</translation>
    </message>
    <message id="MemoryAtlas.Empty.Hint">
        <source>Turn on episodic memory in Settings</source>
        <translation>Turn on episodic memory in Settings</translation>
    </message>
    <message id="MemoryAtlas.Empty.Title">
        <source>Memory is off</source>
        <translation>Memory is off</translation>
    </message>
    <message id="MemoryAtlas.Empty.Subtitle">
        <source>Turn on episodic memory to see what Vantor remembers across your conversations.</source>
        <translation>Turn on episodic memory to see what Vantor remembers across your conversations.</translation>
    </message>
    <message id="MemoryAtlas.Building.Title">
        <source>Building your memory</source>
        <translation>Building your memory</translation>
    </message>
    <message id="MemoryAtlas.Building.Subtitle">
        <source>The atlas appears once the first memories are in place.</source>
        <translation>The atlas appears once the first memories are in place.</translation>
    </message>
    <message id="MemoryAtlas.Repair.OpenSettings">
        <source>Open Settings to reinstall</source>
        <translation>Open Settings to reinstall</translation>
    </message>
    <message id="MemoryAtlas.Failed.Title">
        <source>The memory atlas could not be loaded</source>
        <translation>The memory atlas could not be loaded</translation>
    </message>
    <message id="MemoryAtlas.Failed.Subtitle">
        <source>The memory files could not be read.</source>
        <translation>The memory files could not be read.</translation>
    </message>
    <message id="MemoryAtlas.Failed.Retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="MemoryAtlas.OffBanner">
        <source>Memory is off: nothing new is being remembered.</source>
        <translation>Memory is off: nothing new is being remembered.</translation>
    </message>
    <message id="MemoryAtlas.RefreshChip">
        <source>Newer memory available: refresh</source>
        <translation>Newer memory available: refresh</translation>
    </message>
    <message id="+%1">
        <source>+%1</source>
        <translation>+%1</translation>
    </message>
    <message id="Outline">
        <source>Outline</source>
        <translation>Outline</translation>
    </message>
    <message id="Load earlier messages">
        <source>Load earlier messages</source>
        <translation>Load earlier messages</translation>
    </message>
    <message id="New update available">
        <source>New update available</source>
        <translation>New update available</translation>
    </message>
    <message id="Install Now">
        <source>Install Now</source>
        <translation>Install Now</translation>
    </message>
    <message id="Vantor is still working">
        <source>Vantor is still working</source>
        <translation>Vantor is still working</translation>
    </message>
    <message id="Vantor is still running tasks. Relaunching now will interrupt that work.">
        <source>Vantor is still running tasks. Relaunching now will interrupt that work.</source>
        <translation>Vantor is still running tasks. Relaunching now will interrupt that work.</translation>
    </message>
    <message id="Wait for Vantor">
        <source>Wait for Vantor</source>
        <translation>Wait for Vantor</translation>
    </message>
    <message id="Update anyway">
        <source>Update anyway</source>
        <translation>Update anyway</translation>
    </message>
    <message id="You&#x27;re up to date">
        <source>You're up to date</source>
        <translation>You're up to date</translation>
    </message>
    <message id="Vantor Dadeziz %1 is the latest version.">
        <source>Vantor Dadeziz %1 is the latest version.</source>
        <translation>Vantor Dadeziz %1 is the latest version.</translation>
    </message>
    <message id="Update check failed">
        <source>Update check failed</source>
        <translation>Update check failed</translation>
    </message>
    <message id="Update failed">
        <source>Update failed</source>
        <translation>Update failed</translation>
    </message>
    <message id="WhatsNew.0_4_9.Highlight1">
        <source>Stronger Episodic Memory — richer shared knowledge can fill gaps while your existing facts stay intact</source>
        <translation>Stronger Episodic Memory — richer shared knowledge can fill gaps while your existing facts stay intact</translation>
    </message>
    <message id="WhatsNew.0_4_9.Highlight2">
        <source>Choose Auto, OpenAI, or Qwen for realtime voice from the developer routing controls</source>
        <translation>Choose Auto, OpenAI, or Qwen for realtime voice from the developer routing controls</translation>
    </message>
    <message id="WhatsNew.0_4_9.Highlight3">
        <source>Voice settings now apply to the running engine immediately and no longer revive an old mini model</source>
        <translation>Voice settings now apply to the running engine immediately and no longer revive an old mini model</translation>
    </message>
    <message id="WhatsNew.0_4_8.Highlight1">
        <source>Connect Gmail, Drive, Analytics, and Ads — sign in through your browser</source>
        <translation>Connect Gmail, Drive, Analytics, and Ads — sign in through your browser</translation>
    </message>
    <message id="WhatsNew.0_4_8.Highlight2">
        <source>Sending or replying in Gmail waits for your click — To, Cc, Bcc, subject and body are all on the card</source>
        <translation>Sending or replying in Gmail waits for your click — To, Cc, Bcc, subject and body are all on the card</translation>
    </message>
    <message id="WhatsNew.0_4_8.Highlight3">
        <source>Post to X from Vantor after you approve, including images</source>
        <translation>Post to X from Vantor after you approve, including images</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight1">
        <source>Select any part of a reply to ask about it — your question arrives with the passage attached</source>
        <translation>Select any part of a reply to ask about it — your question arrives with the passage attached</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight2">
        <source>Open a side chat to dig into a detail — a full agent, right beside the conversation you were already having</source>
        <translation>Open a side chat to dig into a detail — a full agent, right beside the conversation you were already having</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight3">
        <source>Continue any finished answer in a new chat, and take it to a different agent if you want</source>
        <translation>Continue any finished answer in a new chat, and take it to a different agent if you want</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight4">
        <source>Connect Salesforce, Jira, Confluence and more — 17 services now sign in through your browser</source>
        <translation>Connect Salesforce, Jira, Confluence and more — 17 services now sign in through your browser</translation>
    </message>
    <message id="WhatsNew.0_4_6.Highlight1">
        <source>Watch Vantor work — a live checklist shows each step of a long task as it finishes</source>
        <translation>Watch Vantor work — a live checklist shows each step of a long task as it finishes</translation>
    </message>
    <message id="WhatsNew.0_4_6.Highlight2">
        <source>Connect your X account so Vantor can read and search on your behalf — posting always waits for your click</source>
        <translation>Connect your X account so Vantor can read and search on your behalf — posting always waits for your click</translation>
    </message>
    <message id="WhatsNew.0_4_6.Highlight3">
        <source>Leaving a chat mid-task and coming back no longer loses the task's progress</source>
        <translation>Leaving a chat mid-task and coming back no longer loses the task's progress</translation>
    </message>
    <message id="WhatsNew.0_4_4.Highlight1">
        <source>Tell Vantor how detailed you want replies — concise or thorough — for each agent</source>
        <translation>Tell Vantor how detailed you want replies — concise or thorough — for each agent</translation>
    </message>
    <message id="WhatsNew.0_4_4.Highlight2">
        <source>Vantor verifies an MCP server connection the moment you save it</source>
        <translation>Vantor verifies an MCP server connection the moment you save it</translation>
    </message>
    <message id="WhatsNew.0_4_4.Highlight3">
        <source>Safer external actions that never silently repeat after a crash, plus a smoother, resizable chat</source>
        <translation>Safer external actions that never silently repeat after a crash, plus a smoother, resizable chat</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight1">
        <source>My Memory — explore everything Vantor remembers about you as an interactive 3D map</source>
        <translation>My Memory — explore everything Vantor remembers about you as an interactive 3D map</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight2">
        <source>Connect a Shopify store and let Vantor work with your products and orders</source>
        <translation>Connect a Shopify store and let Vantor work with your products and orders</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight3">
        <source>A tidier sidebar — Artifacts and My Memory tuck away under More</source>
        <translation>A tidier sidebar — Artifacts and My Memory tuck away under More</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight4">
        <source>A stopped task always comes back with an answer, and you can see when Vantor is tidying context</source>
        <translation>A stopped task always comes back with an answer, and you can see when Vantor is tidying context</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight1">
        <source>Long conversations stay fast — smarter context management that keeps what matters</source>
        <translation>Long conversations stay fast — smarter context management that keeps what matters</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight2">
        <source>Find any meeting recording in the file manager, right from the job list</source>
        <translation>Find any meeting recording in the file manager, right from the job list</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight3">
        <source>Vantor warns during recording when no speech is coming through</source>
        <translation>Vantor warns during recording when no speech is coming through</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight4">
        <source>Lower memory use and smoother scrolling in long chats</source>
        <translation>Lower memory use and smoother scrolling in long chats</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight1">
        <source>Vantor suggests the right skill when a task needs one — install and continue in one tap</source>
        <translation>Vantor suggests the right skill when a task needs one — install and continue in one tap</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight2">
        <source>Jump between agents with Ctrl+1–Ctrl+9; pin and collapse your favorites</source>
        <translation>Jump between agents with Ctrl+1–Ctrl+9; pin and collapse your favorites</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight3">
        <source>Cleaner Settings — reorganized General and Permissions</source>
        <translation>Cleaner Settings — reorganized General and Permissions</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight4">
        <source>Steadier sign-in, desktop control across display changes, and safer tool retries</source>
        <translation>Steadier sign-in, desktop control across display changes, and safer tool retries</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight1">
        <source>Vantor can now operate this computer — pause, take over, or stop anytime</source>
        <translation>Vantor can now operate this computer — pause, take over, or stop anytime</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight2">
        <source>Organize chats into Projects with shared instructions and colors</source>
        <translation>Organize chats into Projects with shared instructions and colors</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight3">
        <source>Agents can ask you questions — answer right from the Island</source>
        <translation>Agents can ask you questions — answer right from the Island</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight4">
        <source>Faster voice replies for quick tasks, steadier meeting recording</source>
        <translation>Faster voice replies for quick tasks, steadier meeting recording</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight1">
        <source>See every agent's tasks at a glance on the redesigned Home</source>
        <translation>See every agent's tasks at a glance on the redesigned Home</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight2">
        <source>Full-screen native views for Schedules, Artifacts, and MCP Servers</source>
        <translation>Full-screen native views for Schedules, Artifacts, and MCP Servers</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight3">
        <source>Preview published files instantly with Quick Look</source>
        <translation>Preview published files instantly with Quick Look</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight4">
        <source>Steadier voice, safer drafts, and a snappier interface</source>
        <translation>Steadier voice, safer drafts, and a snappier interface</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight1">
        <source>Set a default working folder for each agent</source>
        <translation>Set a default working folder for each agent</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight2">
        <source>Sessions now open under the right agent</source>
        <translation>Sessions now open under the right agent</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight3">
        <source>More resilient reconnects — no lost activity after a brief disconnect</source>
        <translation>More resilient reconnects — no lost activity after a brief disconnect</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight4">
        <source>Quieter update checks with a one-click Restart</source>
        <translation>Quieter update checks with a one-click Restart</translation>
    </message>
    <message id="Calendar">
        <source>Calendar</source>
        <translation>Calendar</translation>
    </message>
    <message id="Full access granted">
        <source>Full access granted</source>
        <translation>Full access granted</translation>
    </message>
    <message id="Write-only — grant full access to read events">
        <source>Write-only — grant full access to read events</source>
        <translation>Write-only — grant full access to read events</translation>
    </message>
    <message id="Denied — press Grant to allow access">
        <source>Denied — press Grant to allow access</source>
        <translation>Denied — press Grant to allow access</translation>
    </message>
    <message id="Denied — enable in the system settings → Privacy → Calendars">
        <source>Denied — enable in the system settings → Privacy → Calendars</source>
        <translation>Denied — enable in the system settings → Privacy → Calendars</translation>
    </message>
    <message id="Restricted by device policy">
        <source>Restricted by device policy</source>
        <translation>Restricted by device policy</translation>
    </message>
    <message id="Required to query and manage your events">
        <source>Required to query and manage your events</source>
        <translation>Required to query and manage your events</translation>
    </message>
    <message id="Example">
        <source>Example</source>
        <translation>Example</translation>
    </message>
    <message id="Web">
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message id="Vantor">
        <source>Vantor</source>
        <translation>Vantor</translation>
    </message>
    <message id="9:41">
        <source>9:41</source>
        <translation>9:41</translation>
    </message>
    <message id="#general">
        <source>#general</source>
        <translation>#general</translation>
    </message>
    <message id="vantor-notes">
        <source>vantor-notes</source>
        <translation>vantor-notes</translation>
    </message>
    <message id="bot_secret">
        <source>bot_secret</source>
        <translation>bot_secret</translation>
    </message>
    <message id="app_secret">
        <source>app_secret</source>
        <translation>app_secret</translation>
    </message>
    <message id="acme-marketing">
        <source>acme-marketing</source>
        <translation>acme-marketing</translation>
    </message>
    <message id="#launch-room">
        <source>#launch-room</source>
        <translation>#launch-room</translation>
    </message>
    <message id="Vantor is in this channel">
        <source>Vantor is in this channel</source>
        <translation>Vantor is in this channel</translation>
    </message>
    <message id="Message #launch-room">
        <source>Message #launch-room</source>
        <translation>Message #launch-room</translation>
    </message>
    <message id="Ask Vantor...">
        <source>Ask Vantor...</source>
        <translation>Ask Vantor...</translation>
    </message>
    <message id="Zelka">
        <source>Zelka</source>
        <translation>Zelka</translation>
    </message>
    <message id="Quon">
        <source>Quon</source>
        <translation>Quon</translation>
    </message>
    <message id="Vantor, summarize the launch blockers before standup.">
        <source>Vantor, summarize the launch blockers before standup.</source>
        <translation>Vantor, summarize the launch blockers before standup.</translation>
    </message>
    <message id="3 blockers: QA sign-off, JP copy, and ad budget approval. I opened follow-ups for each owner.">
        <source>3 blockers: QA sign-off, JP copy, and ad budget approval. I opened follow-ups for each owner.</source>
        <translation>3 blockers: QA sign-off, JP copy, and ad budget approval. I opened follow-ups for each owner.</translation>
    </message>
    <message id="Draft the update for the exec channel.">
        <source>Draft the update for the exec channel.</source>
        <translation>Draft the update for the exec channel.</translation>
    </message>
    <message id="Any new blockers?">
        <source>Any new blockers?</source>
        <translation>Any new blockers?</translation>
    </message>
    <message id="Only QA sign-off is still red. I will ping Zelka at 10:00.">
        <source>Only QA sign-off is still red. I will ping Zelka at 10:00.</source>
        <translation>Only QA sign-off is still red. I will ping Zelka at 10:00.</translation>
    </message>
    <message id="LINE Dadeziz">
        <source>LINE Dadeziz</source>
        <translation>LINE Dadeziz</translation>
    </message>
    <message id="Personal chat">
        <source>Personal chat</source>
        <translation>Personal chat</translation>
    </message>
    <message id="Always-on assistant">
        <source>Always-on assistant</source>
        <translation>Always-on assistant</translation>
    </message>
    <message id="Send a message">
        <source>Send a message</source>
        <translation>Send a message</translation>
    </message>
    <message id="Message">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="You">
        <source>You</source>
        <translation>You</translation>
    </message>
    <message id="Remind me what changed in the campaign today.">
        <source>Remind me what changed in the campaign today.</source>
        <translation>Remind me what changed in the campaign today.</translation>
    </message>
    <message id="CTR improved 12%. The Osaka ad set drove most of the lift.">
        <source>CTR improved 12%. The Osaka ad set drove most of the lift.</source>
        <translation>CTR improved 12%. The Osaka ad set drove most of the lift.</translation>
    </message>
    <message id="Make a short note for tomorrow.">
        <source>Make a short note for tomorrow.</source>
        <translation>Make a short note for tomorrow.</translation>
    </message>
    <message id="Can you check today&#x27;s numbers?">
        <source>Can you check today's numbers?</source>
        <translation>Can you check today's numbers?</translation>
    </message>
    <message id="Done. Revenue is ahead of plan, but cart drop-off rose after 8 PM.">
        <source>Done. Revenue is ahead of plan, but cart drop-off rose after 8 PM.</source>
        <translation>Done. Revenue is ahead of plan, but cart drop-off rose after 8 PM.</translation>
    </message>
    <message id="Growth Ops">
        <source>Growth Ops</source>
        <translation>Growth Ops</translation>
    </message>
    <message id="Campaign Planning">
        <source>Campaign Planning</source>
        <translation>Campaign Planning</translation>
    </message>
    <message id="Mention Vantor in group chat">
        <source>Mention Vantor in group chat</source>
        <translation>Mention Vantor in group chat</translation>
    </message>
    <message id="Send to Campaign Planning">
        <source>Send to Campaign Planning</source>
        <translation>Send to Campaign Planning</translation>
    </message>
    <message id="Ilvo">
        <source>Ilvo</source>
        <translation>Ilvo</translation>
    </message>
    <message id="Tarrin">
        <source>Tarrin</source>
        <translation>Tarrin</translation>
    </message>
    <message id="@Vantor turn this thread into a launch checklist.">
        <source>@Vantor turn this thread into a launch checklist.</source>
        <translation>@Vantor turn this thread into a launch checklist.</translation>
    </message>
    <message id="Checklist created with 7 tasks. I assigned owners from the thread and marked two risks.">
        <source>Checklist created with 7 tasks. I assigned owners from the thread and marked two risks.</source>
        <translation>Checklist created with 7 tasks. I assigned owners from the thread and marked two risks.</translation>
    </message>
    <message id="Add a reminder for creative review.">
        <source>Add a reminder for creative review.</source>
        <translation>Add a reminder for creative review.</translation>
    </message>
    <message id="@Vantor status?">
        <source>@Vantor status?</source>
        <translation>@Vantor status?</translation>
    </message>
    <message id="5 of 7 tasks are done. Creative review is next.">
        <source>5 of 7 tasks are done. Creative review is next.</source>
        <translation>5 of 7 tasks are done. Creative review is next.</translation>
    </message>
    <message id="Product Launch">
        <source>Product Launch</source>
        <translation>Product Launch</translation>
    </message>
    <message id="Launch Daily">
        <source>Launch Daily</source>
        <translation>Launch Daily</translation>
    </message>
    <message id="Vantor bot in group">
        <source>Vantor bot in group</source>
        <translation>Vantor bot in group</translation>
    </message>
    <message id="Send to Launch Daily">
        <source>Send to Launch Daily</source>
        <translation>Send to Launch Daily</translation>
    </message>
    <message id="Pavo">
        <source>Pavo</source>
        <translation>Pavo</translation>
    </message>
    <message id="Nesh">
        <source>Nesh</source>
        <translation>Nesh</translation>
    </message>
    <message id="@Vantor collect today&#x27;s open decisions.">
        <source>@Vantor collect today's open decisions.</source>
        <translation>@Vantor collect today's open decisions.</translation>
    </message>
    <message id="Open decisions: pricing page copy, QA owner, and go-live time. I can draft a decision note.">
        <source>Open decisions: pricing page copy, QA owner, and go-live time. I can draft a decision note.</source>
        <translation>Open decisions: pricing page copy, QA owner, and go-live time. I can draft a decision note.</translation>
    </message>
    <message id="Please draft it.">
        <source>Please draft it.</source>
        <translation>Please draft it.</translation>
    </message>
    <message id="@Vantor what still needs approval?">
        <source>@Vantor what still needs approval?</source>
        <translation>@Vantor what still needs approval?</translation>
    </message>
    <message id="Pricing page copy is waiting on final approval.">
        <source>Pricing page copy is waiting on final approval.</source>
        <translation>Pricing page copy is waiting on final approval.</translation>
    </message>
    <message id="Customer Success">
        <source>Customer Success</source>
        <translation>Customer Success</translation>
    </message>
    <message id="VIP Accounts">
        <source>VIP Accounts</source>
        <translation>VIP Accounts</translation>
    </message>
    <message id="Smart bot replies in group">
        <source>Smart bot replies in group</source>
        <translation>Smart bot replies in group</translation>
    </message>
    <message id="Send to VIP Accounts">
        <source>Send to VIP Accounts</source>
        <translation>Send to VIP Accounts</translation>
    </message>
    <message id="Velda">
        <source>Velda</source>
        <translation>Velda</translation>
    </message>
    <message id="Brisa">
        <source>Brisa</source>
        <translation>Brisa</translation>
    </message>
    <message id="@Vantor summarize urgent customer escalations.">
        <source>@Vantor summarize urgent customer escalations.</source>
        <translation>@Vantor summarize urgent customer escalations.</translation>
    </message>
    <message id="Two urgent accounts need follow-up. I prepared reply drafts and owner notes.">
        <source>Two urgent accounts need follow-up. I prepared reply drafts and owner notes.</source>
        <translation>Two urgent accounts need follow-up. I prepared reply drafts and owner notes.</translation>
    </message>
    <message id="Send me the top account first.">
        <source>Send me the top account first.</source>
        <translation>Send me the top account first.</translation>
    </message>
    <message id="@Vantor any VIP risk today?">
        <source>@Vantor any VIP risk today?</source>
        <translation>@Vantor any VIP risk today?</translation>
    </message>
    <message id="One renewal risk. I flagged the account and drafted next steps.">
        <source>One renewal risk. I flagged the account and drafted next steps.</source>
        <translation>One renewal risk. I flagged the account and drafted next steps.</translation>
    </message>
    <message id="WeChat Wrenlet">
        <source>WeChat Wrenlet</source>
        <translation>WeChat Wrenlet</translation>
    </message>
    <message id="Direct messages wake your agent">
        <source>Direct messages wake your agent</source>
        <translation>Direct messages wake your agent</translation>
    </message>
    <message id="Draft a reply to the client about the delayed shipment.">
        <source>Draft a reply to the client about the delayed shipment.</source>
        <translation>Draft a reply to the client about the delayed shipment.</translation>
    </message>
    <message id="Drafted a polite update with a new delivery window and a discount offer. Want me to send it?">
        <source>Drafted a polite update with a new delivery window and a discount offer. Want me to send it?</source>
        <translation>Drafted a polite update with a new delivery window and a discount offer. Want me to send it?</translation>
    </message>
    <message id="Yes, and remind me to follow up tomorrow.">
        <source>Yes, and remind me to follow up tomorrow.</source>
        <translation>Yes, and remind me to follow up tomorrow.</translation>
    </message>
    <message id="What&#x27;s on my plate today?">
        <source>What's on my plate today?</source>
        <translation>What's on my plate today?</translation>
    </message>
    <message id="Two calls and the launch review at 3 PM. I moved the design sync to Thursday.">
        <source>Two calls and the launch review at 3 PM. I moved the design sync to Thursday.</source>
        <translation>Two calls and the launch review at 3 PM. I moved the design sync to Thursday.</translation>
    </message>
    <message id="Engineering">
        <source>Engineering</source>
        <translation>Engineering</translation>
    </message>
    <message id="#project-alpha">
        <source>#project-alpha</source>
        <translation>#project-alpha</translation>
    </message>
    <message id="Message #project-alpha">
        <source>Message #project-alpha</source>
        <translation>Message #project-alpha</translation>
    </message>
    <message id="Halvy">
        <source>Halvy</source>
        <translation>Halvy</translation>
    </message>
    <message id="Tuvia">
        <source>Tuvia</source>
        <translation>Tuvia</translation>
    </message>
    <message id="3 PRs merged today. CI is green. Deployment scheduled for 5 PM.">
        <source>3 PRs merged today. CI is green. Deployment scheduled for 5 PM.</source>
        <translation>3 PRs merged today. CI is green. Deployment scheduled for 5 PM.</translation>
    </message>
    <message id="All systems green. Deploy at 5 PM as planned.">
        <source>All systems green. Deploy at 5 PM as planned.</source>
        <translation>All systems green. Deploy at 5 PM as planned.</translation>
    </message>
    <message id="Got it">
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message id="Research Plan">
        <source>Research Plan</source>
        <translation>Research Plan</translation>
    </message>
    <message id="Updated Research Plan">
        <source>Updated Research Plan</source>
        <translation>Updated Research Plan</translation>
    </message>
    <message id="Plan Approved">
        <source>Plan Approved</source>
        <translation>Plan Approved</translation>
    </message>
    <message id="Plan">
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message id="Plan approved — executing">
        <source>Plan approved — executing</source>
        <translation>Plan approved — executing</translation>
    </message>
    <message id="Connect to Server">
        <source>Connect to Server</source>
        <translation>Connect to Server</translation>
    </message>
    <message id="Enter your API endpoint and key to get started.">
        <source>Enter your API endpoint and key to get started.</source>
        <translation>Enter your API endpoint and key to get started.</translation>
    </message>
    <message id="Endpoint URL">
        <source>Endpoint URL</source>
        <translation>Endpoint URL</translation>
    </message>
    <message id="API Key">
        <source>API Key</source>
        <translation>API Key</translation>
    </message>
    <message id="Paste your API key">
        <source>Paste your API key</source>
        <translation>Paste your API key</translation>
    </message>
    <message id="Test Connection">
        <source>Test Connection</source>
        <translation>Test Connection</translation>
    </message>
    <message id="Testing…">
        <source>Testing…</source>
        <translation>Testing…</translation>
    </message>
    <message id="Connected successfully">
        <source>Connected successfully</source>
        <translation>Connected successfully</translation>
    </message>
    <message id="Invalid URL">
        <source>Invalid URL</source>
        <translation>Invalid URL</translation>
    </message>
    <message id="Invalid API key">
        <source>Invalid API key</source>
        <translation>Invalid API key</translation>
    </message>
    <message id="Unexpected response">
        <source>Unexpected response</source>
        <translation>Unexpected response</translation>
    </message>
    <message id="Use an https:// address for a remote server">
        <source>Use an https:// address for a remote server</source>
        <translation>Use an https:// address for a remote server</translation>
    </message>
    <message id="The request timed out.">
        <source>The request timed out.</source>
        <translation>The request timed out.</translation>
    </message>
    <message id="Save failed: %1">
        <source>Save failed: %1</source>
        <translation>Save failed: %1</translation>
    </message>
    <message id="Sidebar.FilterByAgent">
        <source>Filter by agent</source>
        <translation>Filter by agent</translation>
    </message>
    <message id="Sidebar.AllAgents">
        <source>All agents</source>
        <translation>All agents</translation>
    </message>
    <message id="Channels">
        <source>Channels</source>
        <translation>Channels</translation>
    </message>
    <message id="Auto-run">
        <source>Auto-run</source>
        <translation>Auto-run</translation>
    </message>
    <message id="%lld of %lld completed">
        <source>%1 of %2 completed</source>
        <translation>%1 of %2 completed</translation>
    </message>
    <message id="Copy Message">
        <source>Copy Message</source>
        <translation>Copy Message</translation>
    </message>
    <message id="Copy message">
        <source>Copy message</source>
        <translation>Copy message</translation>
    </message>
    <message id="Show more…">
        <source>Show more…</source>
        <translation>Show more…</translation>
    </message>
    <message id="Show less">
        <source>Show less</source>
        <translation>Show less</translation>
    </message>
    <message id="Messages could not be loaded.">
        <source>Messages could not be loaded.</source>
        <translation>Messages could not be loaded.</translation>
    </message>
    <message id="%1 more items…">
        <source>%1 more items…</source>
        <translation>%1 more items…</translation>
    </message>
    <message id="Browser Automation">
        <source>Browser Automation</source>
        <translation>Browser Automation</translation>
    </message>
    <message id="Give agents a dedicated Chrome workspace for reliable browser tasks.">
        <source>Give agents a dedicated Chrome workspace for reliable browser tasks.</source>
        <translation>Give agents a dedicated Chrome workspace for reliable browser tasks.</translation>
    </message>
    <message id="Connection">
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message id="Chrome Control">
        <source>Chrome Control</source>
        <translation>Chrome Control</translation>
    </message>
    <message id="Agents use a dedicated Chrome automation clone built from one selected Chrome profile. This keeps Playwright stable without taking over your full multi-profile browser.">
        <source>Agents use a dedicated Chrome automation clone built from one selected Chrome profile. This keeps Playwright stable without taking over your full multi-profile browser.</source>
        <translation>Agents use a dedicated Chrome automation clone built from one selected Chrome profile. This keeps Playwright stable without taking over your full multi-profile browser.</translation>
    </message>
    <message id="Profile &amp; Behavior">
        <source>Profile &amp; Behavior</source>
        <translation>Profile &amp; Behavior</translation>
    </message>
    <message id="Set up Browser Automation to choose a source profile and connection behavior.">
        <source>Set up Browser Automation to choose a source profile and connection behavior.</source>
        <translation>Set up Browser Automation to choose a source profile and connection behavior.</translation>
    </message>
    <message id="Keep browser connection alive">
        <source>Keep browser connection alive</source>
        <translation>Keep browser connection alive</translation>
    </message>
    <message id="Source Profile">
        <source>Source Profile</source>
        <translation>Source Profile</translation>
    </message>
    <message id="Pick the Chrome profile that should be cloned into the dedicated automation browser. Automatic mode follows Chrome's last used profile; explicit mode pins one source profile until you change it.">
        <source>Pick the Chrome profile that should be cloned into the dedicated automation browser. Automatic mode follows Chrome's last used profile; explicit mode pins one source profile until you change it.</source>
        <translation>Pick the Chrome profile that should be cloned into the dedicated automation browser. Automatic mode follows Chrome's last used profile; explicit mode pins one source profile until you change it.</translation>
    </message>
    <message id="Agents do not reuse your entire Chrome app. They use one chosen profile cloned into a dedicated automation browser.">
        <source>Agents do not reuse your entire Chrome app. They use one chosen profile cloned into a dedicated automation browser.</source>
        <translation>Agents do not reuse your entire Chrome app. They use one chosen profile cloned into a dedicated automation browser.</translation>
    </message>
    <message id="Refresh Clone">
        <source>Refresh Clone</source>
        <translation>Refresh Clone</translation>
    </message>
    <message id="Ready. Agents will use the dedicated Chrome automation browser for browser tasks.">
        <source>Ready. Agents will use the dedicated Chrome automation browser for browser tasks.</source>
        <translation>Ready. Agents will use the dedicated Chrome automation browser for browser tasks.</translation>
    </message>
    <message id="Connected to Chrome. Browser automation is ready.">
        <source>Connected to Chrome. Browser automation is ready.</source>
        <translation>Connected to Chrome. Browser automation is ready.</translation>
    </message>
    <message id="Browser automation configured but not connected.">
        <source>Browser automation configured but not connected.</source>
        <translation>Browser automation configured but not connected.</translation>
    </message>
    <message id="Browser automation is configured but not connected.">
        <source>Browser automation is configured but not connected.</source>
        <translation>Browser automation is configured but not connected.</translation>
    </message>
    <message id="Retry Connection">
        <source>Retry Connection</source>
        <translation>Retry Connection</translation>
    </message>
    <message id="This will automatically install the Playwright MCP server and configure a dedicated Chrome automation browser cloned from one of your Chrome profiles.">
        <source>This will automatically install the Playwright MCP server and configure a dedicated Chrome automation browser cloned from one of your Chrome profiles.</source>
        <translation>This will automatically install the Playwright MCP server and configure a dedicated Chrome automation browser cloned from one of your Chrome profiles.</translation>
    </message>
    <message id="Enable Browser Automation">
        <source>Enable Browser Automation</source>
        <translation>Enable Browser Automation</translation>
    </message>
    <message id="Browser automation needs setup on this computer">
        <source>Browser automation needs setup on this computer</source>
        <translation>Browser automation needs setup on this computer</translation>
    </message>
    <message id="Playwright MCP is configured but not connected. Run setup to connect to Chrome.">
        <source>Playwright MCP is configured but not connected. Run setup to connect to Chrome.</source>
        <translation>Playwright MCP is configured but not connected. Run setup to connect to Chrome.</translation>
    </message>
    <message id="Set Up">
        <source>Set Up</source>
        <translation>Set Up</translation>
    </message>
    <message id="Google Chrome is required">
        <source>Google Chrome is required</source>
        <translation>Google Chrome is required</translation>
    </message>
    <message id="Browser automation uses Playwright MCP which requires Chrome. Install Chrome and try again.">
        <source>Browser automation uses Playwright MCP which requires Chrome. Install Chrome and try again.</source>
        <translation>Browser automation uses Playwright MCP which requires Chrome. Install Chrome and try again.</translation>
    </message>
    <message id="Download Chrome">
        <source>Download Chrome</source>
        <translation>Download Chrome</translation>
    </message>
    <message id="Download Node.js">
        <source>Download Node.js</source>
        <translation>Download Node.js</translation>
    </message>
    <message id="Let agents browse the web using your Chrome — with your sessions, cookies, and logins.">
        <source>Let agents browse the web using your Chrome — with your sessions, cookies, and logins.</source>
        <translation>Let agents browse the web using your Chrome — with your sessions, cookies, and logins.</translation>
    </message>
    <message id="Checking connection...">
        <source>Checking connection...</source>
        <translation>Checking connection...</translation>
    </message>
    <message id="Connected to Chrome">
        <source>Connected to Chrome</source>
        <translation>Connected to Chrome</translation>
    </message>
    <message id="Ready (connects on demand)">
        <source>Ready (connects on demand)</source>
        <translation>Ready (connects on demand)</translation>
    </message>
    <message id="Configured but not connected">
        <source>Configured but not connected</source>
        <translation>Configured but not connected</translation>
    </message>
    <message id="Not configured">
        <source>Not configured</source>
        <translation>Not configured</translation>
    </message>
    <message id="Chrome not installed">
        <source>Chrome not installed</source>
        <translation>Chrome not installed</translation>
    </message>
    <message id="Chrome stays hidden in background. Faster browser tools.">
        <source>Chrome stays hidden in background. Faster browser tools.</source>
        <translation>Chrome stays hidden in background. Faster browser tools.</translation>
    </message>
    <message id="Chrome opens on demand and closes after each turn.">
        <source>Chrome opens on demand and closes after each turn.</source>
        <translation>Chrome opens on demand and closes after each turn.</translation>
    </message>
    <message id="Automatic (last used profile)">
        <source>Automatic (last used profile)</source>
        <translation>Automatic (last used profile)</translation>
    </message>
    <message id="Permissions.Microphone.Allowed">
        <source>Allowed. Voice calls and meeting recordings use the microphone.</source>
        <translation>Allowed. Voice calls and meeting recordings use the microphone.</translation>
    </message>
    <message id="Permissions.Microphone.Denied">
        <source>Turned off. Voice calls and meeting recordings cannot use the microphone until you allow it here.</source>
        <translation>Turned off. Voice calls and meeting recordings cannot use the microphone until you allow it here.</translation>
    </message>
    <message id="Permissions.Microphone.Missing">
        <source>No microphone found. Connect one, or choose an input in the sound settings.</source>
        <translation>No microphone found. Connect one, or choose an input in the sound settings.</translation>
    </message>
    <message id="Permissions.Microphone.NotAsked">
        <source>Not decided yet. You are asked the first time a call or a recording needs it.</source>
        <translation>Not decided yet. You are asked the first time a call or a recording needs it.</translation>
    </message>
    <message id="Permissions.Microphone.TurnOff">
        <source>Turn Off</source>
        <translation>Turn Off</translation>
    </message>
    <message id="Permissions.Microphone.SoundSettings">
        <source>Open Sound Settings</source>
        <translation>Open Sound Settings</translation>
    </message>
    <message id="zop.mic.consent.deny">
        <source>Don't Allow</source>
        <translation>Don't Allow</translation>
    </message>
    <message id="zop.mic.consent.allow">
        <source>Allow</source>
        <translation>Allow</translation>
    </message>
    <message id="[%1] %2">
        <source>[%1] %2</source>
        <translation>[%1] %2</translation>
    </message>
    <message id="Couldn&#x27;t read the image file">
        <source>Couldn't read the image file</source>
        <translation>Couldn't read the image file</translation>
    </message>
    <message id="Image must be under 2 MB">
        <source>Image must be under 2 MB</source>
        <translation>Image must be under 2 MB</translation>
    </message>
    <message id="zop.mic.refusal.denied">
        <source>Microphone is off for Vantor Dadeziz — turn it on in Settings → Permissions</source>
        <translation>Microphone is off for Vantor Dadeziz — turn it on in Settings → Permissions</translation>
    </message>
    <message id="zop.mic.refusal.missing">
        <source>No microphone found — connect one or choose it in the sound settings</source>
        <translation>No microphone found — connect one or choose it in the sound settings</translation>
    </message>
    <message id="Credit balance exhausted. Purchase credits to continue.">
        <source>Credit balance exhausted. Purchase credits to continue.</source>
        <translation>Credit balance exhausted. Purchase credits to continue.</translation>
    </message>
    <message id="The cloud endpoint &quot;%1&quot; is not a valid address.">
        <source>The cloud endpoint "%1" is not a valid address.</source>
        <translation>The cloud endpoint "%1" is not a valid address.</translation>
    </message>
    <message id="The cloud endpoint &quot;%1&quot; is refused: only https, or http to this computer, keeps the API key from travelling unencrypted.">
        <source>The cloud endpoint "%1" is refused: only https, or http to this computer, keeps the API key from travelling unencrypted.</source>
        <translation>The cloud endpoint "%1" is refused: only https, or http to this computer, keeps the API key from travelling unencrypted.</translation>
    </message>
    <message id="Browser.Unavailable.Title">
        <source>No web browser could be opened</source>
        <translation>No web browser could be opened</translation>
    </message>
    <message id="Browser.Unavailable.Message">
        <source>Open this address in a browser yourself, on this computer or another device:</source>
        <translation>Open this address in a browser yourself, on this computer or another device:</translation>
    </message>
    <message id="Browser.Unavailable.Address">
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message id="Browser.Unavailable.Copy">
        <source>Copy Address</source>
        <translation>Copy Address</translation>
    </message>
    <message id="ClaudeMigrate.Onboarding.Title">
        <source>Bring your Claude Code workflow?</source>
        <translation>Bring your Claude Code workflow?</translation>
    </message>
    <message id="ClaudeMigrate.Onboarding.Detail">
        <source>We found Claude Code on this computer. Import your skills, agents, and MCP setup.</source>
        <translation>We found Claude Code on this computer. Import your skills, agents, and MCP setup.</translation>
    </message>
    <message id="QuickStart.Calendar.Title">
        <source>Calendar access</source>
        <translation>Calendar access</translation>
    </message>
    <message id="QuickStart.Calendar.Subtitle">
        <source>Let Vantor read your schedule and create, move, or cancel events in your calendars</source>
        <translation>Let Vantor read your schedule and create, move, or cancel events in your calendars</translation>
    </message>
    <message id="QuickStart.Memory.Title">
        <source>Episodic Memory</source>
        <translation>Episodic Memory</translation>
    </message>
    <message id="QuickStart.Memory.Subtitle">
        <source>Vantor remembers the people, projects, and decisions that matter across your conversations</source>
        <translation>Vantor remembers the people, projects, and decisions that matter across your conversations</translation>
    </message>
    <message id="QuickStart.Slack.Title">
        <source>Slack</source>
        <translation>Slack</translation>
    </message>
    <message id="QuickStart.Slack.Subtitle">
        <source>Mention @Vantor in Slack to trigger tasks anytime; results are pushed back to your channels</source>
        <translation>Mention @Vantor in Slack to trigger tasks anytime; results are pushed back to your channels</translation>
    </message>
    <message id="QuickStart.Browser.Title">
        <source>Browser Automation</source>
        <translation>Browser Automation</translation>
    </message>
    <message id="QuickStart.Browser.Subtitle">
        <source>Let Vantor open web pages, run analyses, scrape data, and more</source>
        <translation>Let Vantor open web pages, run analyses, scrape data, and more</translation>
    </message>
    <message id="QuickStart.WeCom.Title">
        <source>WeCom</source>
        <translation>WeCom</translation>
    </message>
    <message id="QuickStart.WeCom.Subtitle">
        <source>Register a WeCom bot to receive messages and trigger Vantor tasks from your team</source>
        <translation>Register a WeCom bot to receive messages and trigger Vantor tasks from your team</translation>
    </message>
    <message id="QuickStart.Teams.Title">
        <source>Microsoft Teams</source>
        <translation>Microsoft Teams</translation>
    </message>
    <message id="QuickStart.Teams.Subtitle">
        <source>Connect a Teams conversation to trigger Vantor tasks from chats and channels</source>
        <translation>Connect a Teams conversation to trigger Vantor tasks from chats and channels</translation>
    </message>
    <message id="Dashboard.Feature.MeetingRecording.Title">
        <source>Record a meeting</source>
        <translation>Record a meeting</translation>
    </message>
    <message id="Dashboard.Feature.MeetingRecording.Subtitle">
        <source>Capture a call and get structured notes — on-device.</source>
        <translation>Capture a call and get structured notes — on-device.</translation>
    </message>
    <message id="Dashboard.Feature.BuildAgent.Title">
        <source>Build a custom agent</source>
        <translation>Build a custom agent</translation>
    </message>
    <message id="Dashboard.Feature.BuildAgent.Subtitle">
        <source>Create a specialized agent with a defined role, tools, and instructions.</source>
        <translation>Create a specialized agent with a defined role, tools, and instructions.</translation>
    </message>
    <message id="Dashboard.Feature.ScheduleTask.Title">
        <source>Schedule a recurring task</source>
        <translation>Schedule a recurring task</translation>
    </message>
    <message id="Dashboard.Feature.ScheduleTask.Subtitle">
        <source>Let Vantor run a prompt on a cron schedule and notify you with results.</source>
        <translation>Let Vantor run a prompt on a cron schedule and notify you with results.</translation>
    </message>
    <message id="Dashboard.Feature.SkillStore.Title">
        <source>Browse Public Skills</source>
        <translation>Browse Public Skills</translation>
    </message>
    <message id="Dashboard.Feature.SkillStore.Subtitle">
        <source>One-click install community-built skills that extend Vantor's capabilities.</source>
        <translation>One-click install community-built skills that extend Vantor's capabilities.</translation>
    </message>
    <message id="Meeting recording unavailable">
        <source>Meeting recording unavailable</source>
        <translation>Meeting recording unavailable</translation>
    </message>
    <message id="Once it runs, open this page again.">
        <source>Once it runs, open this page again.</source>
        <translation>Once it runs, open this page again.</translation>
    </message>
    <message id="Couldn&#x27;t move this conversation. Try again.">
        <source>Couldn't move this conversation. Try again.</source>
        <translation>Couldn't move this conversation. Try again.</translation>
    </message>
    <message id="Invalid cron expression: it needs five fields (minute, hour, day of month, month, day of week), as in 0 9 * * *.">
        <source>Invalid cron expression: it needs five fields (minute, hour, day of month, month, day of week), as in 0 9 * * *.</source>
        <translation>Invalid cron expression: it needs five fields (minute, hour, day of month, month, day of week), as in 0 9 * * *.</translation>
    </message>
    <message id="Invalid cron expression: separate its five fields with spaces.">
        <source>Invalid cron expression: separate its five fields with spaces.</source>
        <translation>Invalid cron expression: separate its five fields with spaces.</translation>
    </message>
    <message id="Invalid cron expression: the minute must be 0-59, *, a list, a range or a step such as */5.">
        <source>Invalid cron expression: the minute must be 0-59, *, a list, a range or a step such as */5.</source>
        <translation>Invalid cron expression: the minute must be 0-59, *, a list, a range or a step such as */5.</translation>
    </message>
    <message id="Invalid cron expression: the hour must be 0-23, *, a list, a range or a step such as */2.">
        <source>Invalid cron expression: the hour must be 0-23, *, a list, a range or a step such as */2.</source>
        <translation>Invalid cron expression: the hour must be 0-23, *, a list, a range or a step such as */2.</translation>
    </message>
    <message id="Invalid cron expression: the day of month must be 1-31, *, a list, a range or a step.">
        <source>Invalid cron expression: the day of month must be 1-31, *, a list, a range or a step.</source>
        <translation>Invalid cron expression: the day of month must be 1-31, *, a list, a range or a step.</translation>
    </message>
    <message id="Invalid cron expression: the month must be 1-12 or jan-dec, *, a list, a range or a step.">
        <source>Invalid cron expression: the month must be 1-12 or jan-dec, *, a list, a range or a step.</source>
        <translation>Invalid cron expression: the month must be 1-12 or jan-dec, *, a list, a range or a step.</translation>
    </message>
    <message id="Invalid cron expression: the day of week must be 0-7 or sun-sat, *, a list, a range or a step.">
        <source>Invalid cron expression: the day of week must be 0-7 or sun-sat, *, a list, a range or a step.</source>
        <translation>Invalid cron expression: the day of week must be 0-7 or sun-sat, *, a list, a range or a step.</translation>
    </message>
    <message id="Couldn&#x27;t rename this conversation.">
        <source>Couldn't rename this conversation.</source>
        <translation>Couldn't rename this conversation.</translation>
    </message>
    <message id="Couldn&#x27;t pin this conversation.">
        <source>Couldn't pin this conversation.</source>
        <translation>Couldn't pin this conversation.</translation>
    </message>
    <message id="Couldn&#x27;t unpin this conversation.">
        <source>Couldn't unpin this conversation.</source>
        <translation>Couldn't unpin this conversation.</translation>
    </message>
    <message id="Couldn&#x27;t add this conversation to favorites.">
        <source>Couldn't add this conversation to favorites.</source>
        <translation>Couldn't add this conversation to favorites.</translation>
    </message>
    <message id="Couldn&#x27;t remove this conversation from favorites.">
        <source>Couldn't remove this conversation from favorites.</source>
        <translation>Couldn't remove this conversation from favorites.</translation>
    </message>
    <message id="Couldn&#x27;t move this conversation.">
        <source>Couldn't move this conversation.</source>
        <translation>Couldn't move this conversation.</translation>
    </message>
    <message id="Couldn&#x27;t delete this conversation.">
        <source>Couldn't delete this conversation.</source>
        <translation>Couldn't delete this conversation.</translation>
    </message>
    <message id="The engine took too long to answer. Try again.">
        <source>The engine took too long to answer. Try again.</source>
        <translation>The engine took too long to answer. Try again.</translation>
    </message>
    <message id="The engine isn&#x27;t answering. Check that it is running, then try again.">
        <source>The engine isn't answering. Check that it is running, then try again.</source>
        <translation>The engine isn't answering. Check that it is running, then try again.</translation>
    </message>
    <message id="That project no longer exists. Choose another one.">
        <source>That project no longer exists. Choose another one.</source>
        <translation>That project no longer exists. Choose another one.</translation>
    </message>
    <message id="The engine no longer has this conversation; it may have been deleted.">
        <source>The engine no longer has this conversation; it may have been deleted.</source>
        <translation>The engine no longer has this conversation; it may have been deleted.</translation>
    </message>
    <message id="The engine ran into a problem. Try again.">
        <source>The engine ran into a problem. Try again.</source>
        <translation>The engine ran into a problem. Try again.</translation>
    </message>
    <message id="Connect failed with status %1">
        <source>Connect failed with status %1</source>
        <translation>Connect failed with status %1</translation>
    </message>
    <message id="Use with the General Agent">
        <source>Use with the General Agent</source>
        <translation>Use with the General Agent</translation>
    </message>
    <message id="Couldn&#x27;t switch “%1” for the General Agent: %2">
        <source>Couldn't switch “%1” for the General Agent: %2</source>
        <translation>Couldn't switch “%1” for the General Agent: %2</translation>
    </message>
    <message id="Another plan change is in progress.">
        <source>Another plan change is in progress.</source>
        <translation>Another plan change is in progress.</translation>
    </message>
    <message id="Loading your plan…">
        <source>Loading your plan…</source>
        <translation>Loading your plan…</translation>
    </message>
    <message id="Sign in to change your plan.">
        <source>Sign in to change your plan.</source>
        <translation>Sign in to change your plan.</translation>
    </message>
    <message id="Your current plan could not be loaded.">
        <source>Your current plan could not be loaded.</source>
        <translation>Your current plan could not be loaded.</translation>
    </message>
    <message id="Edit request failed">
        <source>Edit request failed</source>
        <translation>Edit request failed</translation>
    </message>
    <message id="Integration request failed">
        <source>Integration request failed</source>
        <translation>Integration request failed</translation>
    </message>
    <message id="SSE request failed">
        <source>SSE request failed</source>
        <translation>SSE request failed</translation>
    </message>
    <message id="inject request failed">
        <source>inject request failed</source>
        <translation>The message couldn't be passed to the running task.</translation>
    </message>
    <message id="inject failed">
        <source>inject failed</source>
        <translation>The engine didn't take the message for the running task.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Reveal.Gone">
        <source>This recording is no longer on this computer.</source>
        <translation>This recording is no longer on this computer.</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Reveal.NoFileManager">
        <source>No file manager could show this recording.</source>
        <translation>No file manager could show this recording.</translation>
    </message>
    <message id="Sign in to see your plan and this period&#x27;s usage.">
        <source>Sign in to see your plan and this period's usage.</source>
        <translation>Sign in to see your plan and this period's usage.</translation>
    </message>
    <message id="Unknown error">
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message id="Could not load skills list: ">
        <source>Could not load skills list: </source>
        <translation>Could not load skills list: </translation>
    </message>
    <message id="Failed to update keep-alive: ">
        <source>Failed to update keep-alive: </source>
        <translation>Failed to update keep-alive: </translation>
    </message>
    <message id="Failed to update source profile: ">
        <source>Failed to update source profile: </source>
        <translation>Failed to update source profile: </translation>
    </message>
    <message id="Failed to refresh browser clone: ">
        <source>Failed to refresh browser clone: </source>
        <translation>Failed to refresh browser clone: </translation>
    </message>
    <message id="Failed to reach engine: ">
        <source>Failed to reach engine: </source>
        <translation>Failed to reach engine: </translation>
    </message>
    <message id="Failed to configure: ">
        <source>Failed to configure: </source>
        <translation>Failed to configure: </translation>
    </message>
    <message id="Cannot reach Vantor Engine: ">
        <source>Cannot reach Vantor Engine: </source>
        <translation>Cannot reach Vantor Engine: </translation>
    </message>
    <message id="Failed to enable ">
        <source>Failed to enable </source>
        <translation>Failed to enable </translation>
    </message>
    <message id="Failed to disable ">
        <source>Failed to disable </source>
        <translation>Failed to disable </translation>
    </message>
    <message id="Failed to load MCP config: ">
        <source>Failed to load MCP config: </source>
        <translation>Failed to load MCP config: </translation>
    </message>
    <message id="Failed to refresh MCP status: ">
        <source>Failed to refresh MCP status: </source>
        <translation>Failed to refresh MCP status: </translation>
    </message>
    <message id="OAuth timed out — if the workspace is already connected, it should appear above">
        <source>OAuth timed out — if the workspace is already connected, it should appear above</source>
        <translation>OAuth timed out — if the workspace is already connected, it should appear above</translation>
    </message>
    <message id="OAuth timed out — try again">
        <source>OAuth timed out — try again</source>
        <translation>OAuth timed out — try again</translation>
    </message>
    <message id="Couldn&#x27;t load skill details">
        <source>Couldn't load skill details</source>
        <translation>Couldn't load skill details</translation>
    </message>
    <message id="Install failed">
        <source>Install failed</source>
        <translation>Install failed</translation>
    </message>
    <message id="Failed to load skills: ">
        <source>Failed to load skills: </source>
        <translation>Failed to load skills: </translation>
    </message>
    <message id="Couldn&#x27;t check skill usage — try again">
        <source>Couldn't check skill usage — try again</source>
        <translation>Couldn't check skill usage — try again</translation>
    </message>
    <message id="Uninstall failed: ">
        <source>Uninstall failed: </source>
        <translation>Uninstall failed: </translation>
    </message>
    <message id="Failed to read HEARTBEAT.md: ">
        <source>Failed to read HEARTBEAT.md: </source>
        <translation>Failed to read HEARTBEAT.md: </translation>
    </message>
    <message id="The agent&#x27;s configuration cannot be written">
        <source>The agent's configuration cannot be written</source>
        <translation>The agent's configuration cannot be written</translation>
    </message>
    <message id="Daemon: ">
        <source>Daemon: </source>
        <translation>Daemon: </translation>
    </message>
    <message id="Window not found (%1)">
        <source>Window not found (%1)</source>
        <translation>Window not found (%1)</translation>
    </message>
    <message id="Capture failed: ">
        <source>Capture failed: </source>
        <translation>Capture failed: </translation>
    </message>
    <message id="Agent is busy, try again in a moment">
        <source>Agent is busy, try again in a moment</source>
        <translation>Agent is busy, try again in a moment</translation>
    </message>
    <message id="Screenshot not supported by the current engine version">
        <source>Screenshot not supported by the current engine version</source>
        <translation>Screenshot not supported by the current engine version</translation>
    </message>
    <message id="Screen Recording permission is required">
        <source>Screen Recording permission is required</source>
        <translation>Screen Recording permission is required</translation>
    </message>
    <message id="The previous delivery attempt failed">
        <source>The previous delivery attempt failed</source>
        <translation>The previous delivery attempt failed</translation>
    </message>
    <message id="The previous delivery attempt is still unresolved">
        <source>The previous delivery attempt is still unresolved</source>
        <translation>The previous delivery attempt is still unresolved</translation>
    </message>
    <message id="Stopped after %1 s without finishing">
        <source>Stopped after %1 s without finishing</source>
        <translation>Stopped after %1 s without finishing</translation>
    </message>
    <message id="Browser automation clone refreshed">
        <source>Browser automation clone refreshed</source>
        <translation>Browser automation clone refreshed</translation>
    </message>
    <message id="Failed to install @playwright/mcp: ">
        <source>Failed to install @playwright/mcp: </source>
        <translation>Failed to install @playwright/mcp: </translation>
    </message>
    <message id="Slack authorization was cancelled">
        <source>Slack authorization was cancelled</source>
        <translation>Slack authorization was cancelled</translation>
    </message>
    <message id="Slack rejected the requested permissions — contact support">
        <source>Slack rejected the requested permissions — contact support</source>
        <translation>Slack rejected the requested permissions — contact support</translation>
    </message>
    <message id="The selected Slack workspace is not available">
        <source>The selected Slack workspace is not available</source>
        <translation>The selected Slack workspace is not available</translation>
    </message>
    <message id="Slack is experiencing issues — please try again later">
        <source>Slack is experiencing issues — please try again later</source>
        <translation>Slack is experiencing issues — please try again later</translation>
    </message>
    <message id="Slack authorization failed — please try again">
        <source>Slack authorization failed — please try again</source>
        <translation>Slack authorization failed — please try again</translation>
    </message>
    <message id="Failed to save workspace connection — please try again">
        <source>Failed to save workspace connection — please try again</source>
        <translation>Failed to save workspace connection — please try again</translation>
    </message>
    <message id="This workspace is already connected to a different account">
        <source>This workspace is already connected to a different account</source>
        <translation>This workspace is already connected to a different account</translation>
    </message>
    <message id="Slack authorization failed: ">
        <source>Slack authorization failed: </source>
        <translation>Slack authorization failed: </translation>
    </message>
    <message id="The file could not be read.">
        <source>The file could not be read.</source>
        <translation>The file could not be read.</translation>
    </message>
    <message id="Failed to create API key">
        <source>Failed to create API key</source>
        <translation>Failed to create API key</translation>
    </message>
    <message id="No available port for OAuth callback (8000-8100 all in use)">
        <source>No available port for OAuth callback (8000-8100 all in use)</source>
        <translation>No available port for OAuth callback (8000-8100 all in use)</translation>
    </message>
    <message id="Authentication timed out">
        <source>Authentication timed out</source>
        <translation>Authentication timed out</translation>
    </message>
    <message id="Failed to build OAuth URL">
        <source>Failed to build OAuth URL</source>
        <translation>Failed to build OAuth URL</translation>
    </message>
    <message id="Invalid endpoint URL">
        <source>Invalid endpoint URL</source>
        <translation>Invalid endpoint URL</translation>
    </message>
    <message id="No HTTP response">
        <source>No HTTP response</source>
        <translation>No HTTP response</translation>
    </message>
    <message id="This conversation cannot be branched at that message">
        <source>This conversation cannot be branched at that message</source>
        <translation>This conversation cannot be branched at that message</translation>
    </message>
    <message id="Side chat request failed">
        <source>Side chat request failed</source>
        <translation>Side chat request failed</translation>
    </message>
    <message id="&quot;%1&quot; is already connected to a different account">
        <source>"%1" is already connected to a different account</source>
        <translation>"%1" is already connected to a different account</translation>
    </message>
    <message id="Connection refused">
        <source>Connection refused</source>
        <translation>Connection refused</translation>
    </message>
    <message id="Host not found">
        <source>Host not found</source>
        <translation>Host not found</translation>
    </message>
    <message id="Connection timed out">
        <source>Connection timed out</source>
        <translation>Connection timed out</translation>
    </message>
    <message id="Operation canceled">
        <source>Operation canceled</source>
        <translation>Operation canceled</translation>
    </message>
    <message id="Invalid request header">
        <source>Invalid request header</source>
        <translation>Invalid request header</translation>
    </message>
    <message id="Connection closed">
        <source>Connection closed</source>
        <translation>Connection closed</translation>
    </message>
    <message id="The connection closed before the answer was complete">
        <source>The connection closed before the answer was complete</source>
        <translation>The connection closed before the answer was complete</translation>
    </message>
    <message id="Malformed answer from the engine: %1">
        <source>Malformed answer from the engine: %1</source>
        <translation>Malformed answer from the engine: %1</translation>
    </message>
    <message id="Previous page">
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message id="Next page">
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
    <message id="Red">
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message id="Orange">
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message id="Yellow">
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message id="Green">
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message id="Blue">
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message id="Purple">
        <source>Purple</source>
        <translation>Purple</translation>
    </message>
    <message id="Gray">
        <source>Gray</source>
        <translation>Gray</translation>
    </message>
    <message id="Briefcase">
        <source>Briefcase</source>
        <translation>Briefcase</translation>
    </message>
    <message id="House">
        <source>House</source>
        <translation>House</translation>
    </message>
    <message id="Heart">
        <source>Heart</source>
        <translation>Heart</translation>
    </message>
    <message id="Star">
        <source>Star</source>
        <translation>Star</translation>
    </message>
    <message id="Book">
        <source>Book</source>
        <translation>Book</translation>
    </message>
    <message id="Graduation Cap">
        <source>Graduation Cap</source>
        <translation>Graduation Cap</translation>
    </message>
    <message id="Code">
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message id="Palette">
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message id="Camera">
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message id="Music">
        <source>Music</source>
        <translation>Music</translation>
    </message>
    <message id="Plane">
        <source>Plane</source>
        <translation>Plane</translation>
    </message>
    <message id="Coffee">
        <source>Coffee</source>
        <translation>Coffee</translation>
    </message>
    <message id="Utensils">
        <source>Utensils</source>
        <translation>Utensils</translation>
    </message>
    <message id="Dumbbell">
        <source>Dumbbell</source>
        <translation>Dumbbell</translation>
    </message>
    <message id="Leaf">
        <source>Leaf</source>
        <translation>Leaf</translation>
    </message>
    <message id="Wallet">
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
    <message id="Gift">
        <source>Gift</source>
        <translation>Gift</translation>
    </message>
    <message id="Light Bulb">
        <source>Light Bulb</source>
        <translation>Light Bulb</translation>
    </message>
    <message id="Rocket">
        <source>Rocket</source>
        <translation>Rocket</translation>
    </message>
    <message id="Game Controller">
        <source>Game Controller</source>
        <translation>Game Controller</translation>
    </message>
    <message id="Globe">
        <source>Globe</source>
        <translation>Globe</translation>
    </message>
    <message id="Chart">
        <source>Chart</source>
        <translation>Chart</translation>
    </message>
    <message id="People">
        <source>People</source>
        <translation>People</translation>
    </message>
    <message id="Flask">
        <source>Flask</source>
        <translation>Flask</translation>
    </message>
    <message id="Pen">
        <source>Pen</source>
        <translation>Pen</translation>
    </message>
    <message id="Shopping Cart">
        <source>Shopping Cart</source>
        <translation>Shopping Cart</translation>
    </message>
    <message id="Trees">
        <source>Trees</source>
        <translation>Trees</translation>
    </message>
    <message id="Notebook">
        <source>Notebook</source>
        <translation>Notebook</translation>
    </message>
    <message id="Target">
        <source>Target</source>
        <translation>Target</translation>
    </message>
    <message id="Agent.Preview.Empty">
        <source>Empty</source>
        <translation>Empty</translation>
    </message>
    <message id="Sources">
        <source>Sources</source>
        <translation>Sources</translation>
    </message>
    <message id="Download">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="Save…">
        <source>Save…</source>
        <translation>Save…</translation>
    </message>
    <message id="Billing.PricePerMonth">
        <source>%1/mo</source>
        <translation>%1/mo</translation>
    </message>
    <message id="TaskStatus.Unreadable">
        <source>Can't be read</source>
        <translation>Can't be read</translation>
    </message>
    <message id="session.unreadable.placeholder">
        <source>This conversation takes no new messages: start a new task to go on.</source>
        <translation>This conversation takes no new messages: start a new task to go on.</translation>
    </message>
    <message id="Nothing is at %1.">
        <source>Nothing is at %1.</source>
        <translation>Nothing is at %1.</translation>
    </message>
    <message id="Enclosing Folder">
        <source>Enclosing Folder</source>
        <translation>Enclosing Folder</translation>
    </message>
    <message id="A name, or a path such as ~/Documents">
        <source>A name, or a path such as ~/Documents</source>
        <translation>A name, or a path such as ~/Documents</translation>
    </message>
    <message id="File or folder name">
        <source>File or folder name</source>
        <translation>File or folder name</translation>
    </message>
    <message id="Open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="Granted">
        <source>Granted</source>
        <translation>Granted</translation>
    </message>
    <message id="Reply mode">
        <source>Reply mode</source>
        <translation>Reply mode</translation>
    </message>
    <message id="Project">
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message id="Saved. Connecting to %1…">
        <source>Saved. Connecting to %1…</source>
        <translation>Saved. Connecting to %1…</translation>
    </message>
    <message id="Saved. Connecting to %n servers…" numerus="yes">
        <source>Saved. Connecting to %n servers…</source>
        <translation>
            <numerusform>Saved. Connecting to %n server…</numerusform>
            <numerusform>Saved. Connecting to %n servers…</numerusform>
        </translation>
    </message>
    <message id="Saved and applied">
        <source>Saved and applied</source>
        <translation>Saved and applied</translation>
    </message>
    <message id="Meetings.Unavailable.SentenceJoin">
        <source>%1 %2</source>
        <extracomment>Two sentences of one paragraph, the second after the first.</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message id="Agents.Filter">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="Browser source profile set to automatic detection">
        <source>Browser source profile set to automatic detection</source>
        <translation>Browser source profile set to automatic detection</translation>
    </message>
    <message id="Browser source profile updated">
        <source>Browser source profile updated</source>
        <translation>Browser source profile updated</translation>
    </message>
    <message id="Stopped: the run was cancelled">
        <source>Stopped: the run was cancelled</source>
        <translation>Stopped: the run was cancelled</translation>
    </message>
    <message id="Checking environment...">
        <source>Checking environment...</source>
        <translation>Checking environment...</translation>
    </message>
    <message id="Installing Node.js via Homebrew...">
        <source>Installing Node.js via Homebrew...</source>
        <translation>Installing Node.js via Homebrew...</translation>
    </message>
    <message id="Node.js is required. Install it from %1 and try again.">
        <source>Node.js is required. Install it from %1 and try again.</source>
        <translation>Node.js is required. Install it from %1 and try again.</translation>
    </message>
    <message id="Installing Playwright MCP...">
        <source>Installing Playwright MCP...</source>
        <translation>Installing Playwright MCP...</translation>
    </message>
    <message id="npm not found. Install Node.js and try again.">
        <source>npm not found. Install Node.js and try again.</source>
        <translation>npm not found. Install Node.js and try again.</translation>
    </message>
    <message id="playwright-mcp installed but not found.">
        <source>playwright-mcp installed but not found.</source>
        <translation>playwright-mcp installed but not found.</translation>
    </message>
    <message id="Configuring Playwright MCP...">
        <source>Configuring Playwright MCP...</source>
        <translation>Configuring Playwright MCP...</translation>
    </message>
    <message id="Playwright MCP server failed to start. Check that Node.js and @playwright/mcp are installed correctly.">
        <source>Playwright MCP server failed to start. Check that Node.js and @playwright/mcp are installed correctly.</source>
        <translation>Playwright MCP server failed to start. Check that Node.js and @playwright/mcp are installed correctly.</translation>
    </message>
    <message id="Connecting to Chrome...">
        <source>Connecting to Chrome...</source>
        <translation>Connecting to Chrome...</translation>
    </message>
    <message id="Playwright MCP server failed to start.">
        <source>Playwright MCP server failed to start.</source>
        <translation>Playwright MCP server failed to start.</translation>
    </message>
    <message id="Playwright MCP did not connect. Check that Chrome is installed and try again.">
        <source>Playwright MCP did not connect. Check that Chrome is installed and try again.</source>
        <translation>Playwright MCP did not connect. Check that Chrome is installed and try again.</translation>
    </message>
    <message id="Login failed: ">
        <source>Login failed: </source>
        <translation>Login failed: </translation>
    </message>
    <message id="OAuth state mismatch">
        <source>OAuth state mismatch</source>
        <translation>OAuth state mismatch</translation>
    </message>
    <message id="Google login denied: ">
        <source>Google login denied: </source>
        <translation>Google login denied: </translation>
    </message>
    <message id="Missing authorization code">
        <source>Missing authorization code</source>
        <translation>Missing authorization code</translation>
    </message>
    <message id="Login failed (HTTP %1)">
        <source>Login failed (HTTP %1)</source>
        <translation>Login failed (HTTP %1)</translation>
    </message>
    <message id="Engine did not stop after config update">
        <source>Engine did not stop after config update</source>
        <translation>Engine did not stop after config update</translation>
    </message>
    <message id="Engine not responding">
        <source>Engine not responding</source>
        <translation>Engine not responding</translation>
    </message>
    <message id="Failed to start: ">
        <source>Failed to start: </source>
        <translation>Failed to start: </translation>
    </message>
    <message id="Engine crashed %1 times, stopped restarting">
        <source>Engine crashed %1 times, stopped restarting</source>
        <translation>Engine crashed %1 times, stopped restarting</translation>
    </message>
    <message id="FREE">
        <source>FREE</source>
        <translation>FREE</translation>
    </message>
    <message id="session.unreadable.notice">
        <source>This conversation's file can't be read, so it is left as it is and takes no new messages. Your other tasks are not affected. Start a new task to go on; what you typed here is kept.</source>
        <translation>This conversation's file can't be read, so it is left as it is and takes no new messages. Your other tasks are not affected. Start a new task to go on; what you typed here is kept.</translation>
    </message>
    <message id="Schedules.CreateFailed">
        <source>Couldn't create the schedule: %1</source>
        <translation>Couldn't create the schedule: %1</translation>
    </message>
    <message id="Schedules.UpdateFailed">
        <source>Couldn't save the schedule: %1</source>
        <translation>Couldn't save the schedule: %1</translation>
    </message>
    <message id="Schedules.PauseFailed">
        <source>Couldn't pause the schedule: %1</source>
        <translation>Couldn't pause the schedule: %1</translation>
    </message>
    <message id="Schedules.ResumeFailed">
        <source>Couldn't resume the schedule: %1</source>
        <translation>Couldn't resume the schedule: %1</translation>
    </message>
    <message id="Schedules.DeleteFailed">
        <source>Couldn't delete the schedule: %1</source>
        <translation>Couldn't delete the schedule: %1</translation>
    </message>
    <message id="Your credit purchase page is ready.">
        <source>Your credit purchase page is ready.</source>
        <translation>Your credit purchase page is ready.</translation>
    </message>
    <message id="Your subscription page is ready.">
        <source>Your subscription page is ready.</source>
        <translation>Your subscription page is ready.</translation>
    </message>
    <message id="Your checkout page is ready.">
        <source>Your checkout page is ready.</source>
        <translation>Your checkout page is ready.</translation>
    </message>
    <message id="Your credit purchase page is ready in Plans &amp; Billing.">
        <source>Your credit purchase page is ready in Plans &amp; Billing.</source>
        <translation>Your credit purchase page is ready in Plans &amp; Billing.</translation>
    </message>
    <message id="Your subscription page is ready in Plans &amp; Billing.">
        <source>Your subscription page is ready in Plans &amp; Billing.</source>
        <translation>Your subscription page is ready in Plans &amp; Billing.</translation>
    </message>
    <message id="Your checkout page is ready in Plans &amp; Billing.">
        <source>Your checkout page is ready in Plans &amp; Billing.</source>
        <translation>Your checkout page is ready in Plans &amp; Billing.</translation>
    </message>
    <message id="The %1 sign-in page was not opened because you had left Connectors.">
        <source>The %1 sign-in page was not opened because you had left Connectors.</source>
        <translation>The %1 sign-in page was not opened because you had left Connectors.</translation>
    </message>
    <message id="Projects.SavedNotice">
        <source>Saved “%1”</source>
        <translation>Saved “%1”</translation>
    </message>
    <message id="Projects.CreatedNotice">
        <source>Created “%1”</source>
        <translation>Created “%1”</translation>
    </message>
    <message id="Sessions.DeletedNotice">
        <source>Deleted “%1”</source>
        <translation>Deleted “%1”</translation>
    </message>
    <message id="Sessions.RenamedNotice">
        <source>Renamed to “%1”</source>
        <translation>Renamed to “%1”</translation>
    </message>
    <message id="Skills.Store.InstalledNotice">
        <source>Installed “%1”</source>
        <translation>Installed “%1”</translation>
    </message>
    <message id="The engine couldn&#x27;t take this message: %1">
        <source>The engine couldn't take this message: %1</source>
        <translation>The engine couldn't take this message: %1</translation>
    </message>
    <message id="Avatar.Color.Indigo">
        <source>Indigo</source>
        <translation>Indigo</translation>
    </message>
    <message id="Avatar.Color.Blue">
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message id="Avatar.Color.Cyan">
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message id="Avatar.Color.Teal">
        <source>Teal</source>
        <translation>Teal</translation>
    </message>
    <message id="Avatar.Color.Green">
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message id="Avatar.Color.Olive">
        <source>Olive</source>
        <translation>Olive</translation>
    </message>
    <message id="Avatar.Color.Amber">
        <source>Amber</source>
        <translation>Amber</translation>
    </message>
    <message id="Avatar.Color.Orange">
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message id="Avatar.Color.Red">
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message id="Avatar.Color.Purple">
        <source>Purple</source>
        <translation>Purple</translation>
    </message>
    <message id="Avatar.Color.Violet">
        <source>Violet</source>
        <translation>Violet</translation>
    </message>
    <message id="Avatar.Color.Slate">
        <source>Slate</source>
        <translation>Slate</translation>
    </message>
    <message id="computerUse.decision.waits">
        <source>A decision waits for you.</source>
        <translation>A decision waits for you.</translation>
    </message>
    <message id="computerUse.decision.show">
        <source>Show Confirmation</source>
        <translation>Show Confirmation</translation>
    </message>
    <message id="computerUse.decision.islandTitle">
        <source>Confirm consequential action in %1</source>
        <translation>Confirm consequential action in %1</translation>
    </message>
    <message id="island.decision.outOfSight">
        <source>Its window is out of sight. Vantor waits until you decide.</source>
        <translation>Its window is out of sight. Vantor waits until you decide.</translation>
    </message>
    <message id="Transcript.A11y.MessageActions">
        <source>%1, %2: %3</source>
        <translation>%1, %2: %3</translation>
    </message>
    <message id="A11y.Dialog.ChooseFolder">
        <source>Choose Folder</source>
        <translation>Choose Folder</translation>
    </message>
    <message id="A11y.Dialog.ChooseFile">
        <source>Choose File</source>
        <translation>Choose File</translation>
    </message>
    <message id="Your credit purchase page could not be opened: %1">
        <source>Your credit purchase page could not be opened: %1</source>
        <translation>Your credit purchase page could not be opened: %1</translation>
    </message>
    <message id="Your subscription page could not be opened: %1">
        <source>Your subscription page could not be opened: %1</source>
        <translation>Your subscription page could not be opened: %1</translation>
    </message>
    <message id="Your plan change did not go through: %1">
        <source>Your plan change did not go through: %1</source>
        <translation>Your plan change did not go through: %1</translation>
    </message>
    <message id="The engine couldn&#x27;t take this message.">
        <source>The engine couldn't take this message.</source>
        <translation>The engine couldn't take this message.</translation>
    </message>
    <message id="Failed to load connectors: ">
        <source>Failed to load connectors: </source>
        <translation>Failed to load connectors: </translation>
    </message>
    <message id="AgentEditor.Save.Failed">
        <source>Couldn't save the agent: %1</source>
        <translation>Couldn't save the agent: %1</translation>
    </message>
    <message id="AgentRow.ChatWith">
        <source>Chat with %1</source>
        <translation>Chat with %1</translation>
    </message>
    <message id="Projects.Editor.RefusedAfterLeaving">
        <source>Changes to “%1” were not saved: %2. They wait for you in Projects.</source>
        <translation>Changes to “%1” were not saved: %2. They wait for you in Projects.</translation>
    </message>
    <message id="Projects.Editor.CreateRefusedAfterLeaving">
        <source>The project “%1” was not made: %2</source>
        <translation>The project “%1” was not made: %2</translation>
    </message>
    <message id="Agent.Create.Failed">
        <source>Couldn't create the agent: %1</source>
        <translation>Couldn't create the agent: %1</translation>
    </message>
    <message id="Sessions.Untitled">
        <source>Untitled task</source>
        <translation>Untitled task</translation>
    </message>
    <message id="Clean">
        <source>Clean</source>
        <translation>Clean</translation>
    </message>
    <message id="No Findings">
        <source>No Findings</source>
        <translation>No Findings</translation>
    </message>
    <message id="Pending">
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message id="Suspicious">
        <source>Suspicious</source>
        <translation>Suspicious</translation>
    </message>
    <message id="Malicious">
        <source>Malicious</source>
        <translation>Malicious</translation>
    </message>
    <message id="Island.WindowTitle">
        <source>Vantor Island</source>
        <translation>Vantor Island</translation>
    </message>
    <message id="Composer.Limit.Full">
        <source>This message is full (a message holds at most %1 characters): what you added was not kept.</source>
        <translation>This message is full (a message holds at most %1 characters): what you added was not kept.</translation>
    </message>
    <message id="Composer.Limit.PartKept">
        <source>A message holds at most %1 characters: the first %2 of the %3 you added were kept, and the last %4 were left out.</source>
        <translation>A message holds at most %1 characters: the first %2 of the %3 you added were kept, and the last %4 were left out.</translation>
    </message>
    <message id="settings.unsaved.diskFull">
        <source>the disk is full</source>
        <translation>the disk is full</translation>
    </message>
    <message id="settings.unsaved.readOnlyDisk">
        <source>the disk is read-only</source>
        <translation>the disk is read-only</translation>
    </message>
    <message id="settings.unsaved.folderLocked">
        <source>the settings folder cannot be written to</source>
        <translation>the settings folder cannot be written to</translation>
    </message>
    <message id="settings.unsaved.message">
        <source>Settings couldn't be saved: %1. Your changes stay until you quit, and saving is tried again with your next change.</source>
        <translation>Settings couldn't be saved: %1. Your changes stay until you quit, and saving is tried again with your next change.</translation>
    </message>
    <message id="shortcutRecorder.accessibleName">
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message id="Voice call shortcut:">
        <source>Voice call shortcut:</source>
        <translation>Voice call shortcut:</translation>
    </message>
    <message id="Couldn&#x27;t save the server: %1">
        <source>Couldn't save the server: %1</source>
        <translation>Couldn't save the server: %1</translation>
    </message>
    <message id="Composer.Limit.OverRefused">
        <source>A message holds at most %1 characters: this one has %2, so what you added was not kept. Shorten it by %3 to send it.</source>
        <translation>A message holds at most %1 characters: this one has %2, so what you added was not kept. Shorten it by %3 to send it.</translation>
    </message>
    <message id="Composer.Limit.Over">
        <source>A message holds at most %1 characters: this one has %2. Shorten it by %3 to send it.</source>
        <translation>A message holds at most %1 characters: this one has %2. Shorten it by %3 to send it.</translation>
    </message>
    <message id="Composer.Drafts.LetGo.Named">
        <source>Drafts are kept for at most %1 conversations: the draft of “%2”, the one written to longest ago, was let go.</source>
        <translation>Drafts are kept for at most %1 conversations: the draft of “%2”, the one written to longest ago, was let go.</translation>
    </message>
    <message id="Composer.Drafts.LetGo">
        <source>Drafts are kept for at most %1 conversations: the one written to longest ago was let go.</source>
        <translation>Drafts are kept for at most %1 conversations: the one written to longest ago was let go.</translation>
    </message>
    <message id="shortcutRecorder.needsModifier">
        <source>A shortcut needs Ctrl, Alt or Super: press the key with one of them, or Escape to stop.</source>
        <translation>A shortcut needs Ctrl, Alt or Super: press the key with one of them, or Escape to stop.</translation>
    </message>
    <message id="shortcutRecorder.unusableKey">
        <source>This key cannot be part of a shortcut: press another, or Escape to stop.</source>
        <translation>This key cannot be part of a shortcut: press another, or Escape to stop.</translation>
    </message>
    <message id="shortcutRecorder.heldElsewhere">
        <source>Another application already uses %1, so this shortcut does nothing: record another.</source>
        <translation>Another application already uses %1, so this shortcut does nothing: record another.</translation>
    </message>
    <message id="shortcutRecorder.noKey">
        <source>This keyboard has no key for %1, so this shortcut does nothing: record another.</source>
        <translation>This keyboard has no key for %1, so this shortcut does nothing: record another.</translation>
    </message>
</context>
</TS>
