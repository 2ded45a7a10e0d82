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
        <source>The engine stopped before this task finished.</source>
        <translation>The engine stopped before this task finished.</translation>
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
    <message id="Conversation.Reply.ComposerPlaceholder">
        <source>Add more context, or just send…</source>
        <translation>Add more context, or just send…</translation>
    </message>
    <message id="Add direction…">
        <source>Add direction…</source>
        <translation>Add direction…</translation>
    </message>
</context>
</TS>
