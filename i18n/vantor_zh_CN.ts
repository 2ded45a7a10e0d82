<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name></name>
    <message id="Welcome to Vantor">
        <source>Welcome to Vantor</source>
        <translation>欢迎使用 Vantor</translation>
    </message>
    <message id="Starting engine…">
        <source>Starting engine…</source>
        <translation>正在启动引擎…</translation>
    </message>
    <message id="App.Placeholder.EngineRunning">
        <source>Engine running on port %1</source>
        <translation>引擎正在端口 %1 上运行</translation>
    </message>
    <message id="App.Placeholder.EngineUnreachable">
        <source>Engine not reachable on port %1</source>
        <translation>无法连接端口 %1 上的引擎</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Header">
        <source>Default working folder</source>
        <translation>默认工作文件夹</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Footer">
        <source>New tasks start in this folder unless an agent sets its own.</source>
        <translation>除非智能体另行设置，新任务都会在此文件夹中开始。</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Empty">
        <source>No folder set</source>
        <translation>未设置文件夹</translation>
    </message>
    <message id="Copy error">
        <source>Copy error</source>
        <translation>复制错误信息</translation>
    </message>
    <message id="Errors.Action.Retry">
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message id="Errors.Action.SignInAgain">
        <source>Sign in again</source>
        <translation>重新登录</translation>
    </message>
    <message id="Errors.Action.ViewPlans">
        <source>View plans</source>
        <translation>查看套餐</translation>
    </message>
    <message id="Errors.Action.BuyCredits">
        <source>Buy credits</source>
        <translation>购买 Credits</translation>
    </message>
    <message id="Errors.Action.OpenSystemSettings">
        <source>Open system settings</source>
        <translation>打开系统设置</translation>
    </message>
    <message id="Errors.Action.RestartApp">
        <source>Restart app</source>
        <translation>重启 App</translation>
    </message>
    <message id="Errors.Action.SelectFolder">
        <source>Choose folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message id="Errors.Action.ShowDetails">
        <source>Show details</source>
        <translation>显示详情</translation>
    </message>
    <message id="Copy">
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message id="Copied">
        <source>Copied</source>
        <translation>已复制</translation>
    </message>
    <message id="1 Source">
        <source>1 Source</source>
        <translation>1 个来源</translation>
    </message>
    <message id="%lld Sources">
        <source>%lld Sources</source>
        <translation>%lld 个来源</translation>
    </message>
    <message id="Shell.Menu.File">
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message id="Shell.Menu.Window">
        <source>Window</source>
        <translation>窗口</translation>
    </message>
    <message id="Shell.Menu.Quit">
        <source>Quit Vantor Dadeziz</source>
        <translation>退出 Vantor Dadeziz</translation>
    </message>
    <message id="New Task">
        <source>New Task</source>
        <translation>新建任务</translation>
    </message>
    <message id="Command Palette">
        <source>Command Palette</source>
        <translation>命令面板</translation>
    </message>
    <message id="Settings…">
        <source>Settings…</source>
        <translation>设置…</translation>
    </message>
    <message id="Check for Updates…">
        <source>Check for Updates…</source>
        <translation>检查更新…</translation>
    </message>
    <message id="Tasks">
        <source>Tasks</source>
        <translation>任务</translation>
    </message>
    <message id="MenuBar.EngineConnected">
        <source>Engine connected</source>
        <translation>引擎已连接</translation>
    </message>
    <message id="MenuBar.EngineNotConnected">
        <source>Engine not connected</source>
        <translation>引擎未连接</translation>
    </message>
    <message id="MenuBar.Version">
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message id="island.row.failed">
        <source>The engine stopped before this task finished.</source>
        <translation>此任务完成前引擎已停止。</translation>
    </message>
    <message id="Memory engine installer is unavailable.">
        <source>Memory engine installer is unavailable.</source>
        <translation>内存引擎安装程序不可用。</translation>
    </message>
    <message id="agentError.network_interrupted">
        <source>The connection to the engine was interrupted before the reply finished.</source>
        <translation>回复完成前与引擎的连接已中断。</translation>
    </message>
    <message id="Vantor task">
        <source>Vantor task</source>
        <translation>Vantor 任务</translation>
    </message>
    <message id="Default">
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message id="Sidebar.Project.Unlinked">
        <source>No folder</source>
        <translation>无文件夹</translation>
    </message>
    <message id="Conversation.Error.TooManyReplies">
        <source>Too many annotations — the limit is 100 per message.</source>
        <translation>批注过多，每条消息最多 100 条。</translation>
    </message>
    <message id="Conversation.Error.QuoteTooLong">
        <source>A selected passage is too long (max 8,000 characters).</source>
        <translation>所选段落过长（最多 8,000 个字符）。</translation>
    </message>
    <message id="Conversation.Error.CommentTooLong">
        <source>A reply is too long (max 2,000 characters).</source>
        <translation>回复过长（最多 2,000 个字符）。</translation>
    </message>
    <message id="Conversation.Error.MalformedReplies">
        <source>The annotations could not be read. Re-select the text and try again.</source>
        <translation>无法读取批注。请重新选择文本后再试。</translation>
    </message>
    <message id="Conversation.Error.AgentNotFound">
        <source>That agent no longer exists.</source>
        <translation>该智能体已不存在。</translation>
    </message>
    <message id="notification.question.body">
        <source>An agent has a question for you.</source>
        <translation>智能体有一个问题要问你。</translation>
    </message>
    <message id="Maximum %lld images per message">
        <source>Maximum %1 images per message</source>
        <translation>每条消息最多可附加 %1 张图片</translation>
    </message>
    <message id="Maximum %lld attachments per message">
        <source>Maximum %1 attachments per message</source>
        <translation>每条消息最多可附加 %1 个附件</translation>
    </message>
    <message id="Image too large: %@. Max %lld MB for inline paste.">
        <source>Image too large: %1. Max %2 MB for inline paste.</source>
        <translation>图片过大：%1。粘贴的图片最大为 %2 MB。</translation>
    </message>
    <message id="%@ too large: %@. Max %lld MB for .%@ files.">
        <source>%1 too large: %2. Max %3 MB for .%4 files.</source>
        <translation>%1过大：%2。.%4 文件最大为 %3 MB。</translation>
    </message>
    <message id="Total attachments too large (max %lld MB)">
        <source>Total attachments too large (max %1 MB)</source>
        <translation>附件总大小过大（最大 %1 MB）</translation>
    </message>
    <message id="Cannot read file">
        <source>Cannot read file</source>
        <translation>无法读取文件</translation>
    </message>
    <message id="Dropped %lld attachment(s) — message cap reached">
        <source>Dropped %1 attachment(s) — message cap reached</source>
        <translation>已达到每条消息的上限，移除了 %1 个附件</translation>
    </message>
    <message id="Image">
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message id="Document">
        <source>Document</source>
        <translation>文档</translation>
    </message>
    <message id="File">
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message id="Folder">
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message id="What can I help you with today?">
        <source>What can I help you with today?</source>
        <translation>今天有什么可以帮你的？</translation>
    </message>
    <message id="Describe this image">
        <source>Describe this image</source>
        <translation>请描述这张图片</translation>
    </message>
    <message id="Analyze this file">
        <source>Analyze this file</source>
        <translation>请分析这个文件</translation>
    </message>
    <message id="Attach file">
        <source>Attach file</source>
        <translation>附加文件</translation>
    </message>
    <message id="Stop agent">
        <source>Stop agent</source>
        <translation>停止智能体</translation>
    </message>
    <message id="Stopping…">
        <source>Stopping…</source>
        <translation>正在停止…</translation>
    </message>
</context>
</TS>
