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
</context>
</TS>
