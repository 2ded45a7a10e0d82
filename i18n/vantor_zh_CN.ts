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
    <message id="Email login is not available on this system.">
        <source>Email login is not available on this system.</source>
        <translation>此系统不支持电子邮件登录。</translation>
    </message>
    <message id="Failed to terminate residual Vantor Engine process (PID %1) after SIGTERM + SIGKILL. Please restart this computer.">
        <source>Failed to terminate residual Vantor Engine process (PID %1) after SIGTERM + SIGKILL. Please restart this computer.</source>
        <translation>无法通过 SIGTERM 和 SIGKILL 终止残留的 Vantor Engine 进程（PID %1）。请重新启动这台电脑。</translation>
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
    <message id="Sidebar.Time.Today">
        <source>Today</source>
        <translation>今天</translation>
    </message>
    <message id="Sidebar.Time.Yesterday">
        <source>Yesterday</source>
        <translation>昨天</translation>
    </message>
    <message id="Sidebar.Time.Previous7Days">
        <source>Previous 7 Days</source>
        <translation>过去 7 天</translation>
    </message>
    <message id="Sidebar.Time.Previous30Days">
        <source>Previous 30 Days</source>
        <translation>过去 30 天</translation>
    </message>
    <message id="Sidebar.Time.Older">
        <source>Older</source>
        <translation>更早</translation>
    </message>
    <message id="Sidebar.ProjectEntity.NoProject">
        <source>No project</source>
        <translation>无项目</translation>
    </message>
    <message id="Sidebar.DefaultAgentTag">
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message id="Could not load sessions">
        <source>Could not load sessions</source>
        <translation>无法加载会话</translation>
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
    <message id="Needs a PulseAudio or PipeWire sound server.">
        <source>Needs a PulseAudio or PipeWire sound server.</source>
        <translation>需要 PulseAudio 或 PipeWire 声音服务器。</translation>
    </message>
    <message id="Needs a 64-bit x86 or ARM processor.">
        <source>Needs a 64-bit x86 or ARM processor.</source>
        <translation>需要 64 位 x86 或 ARM 处理器。</translation>
    </message>
    <message id="Engine not found">
        <source>Engine not found</source>
        <translation>未找到引擎</translation>
    </message>
    <message id="Update Vantor Dadeziz to reinstall the engine">
        <source>Update Vantor Dadeziz to reinstall the engine</source>
        <translation>请更新 Vantor Dadeziz 以重新安装引擎</translation>
    </message>
    <message id="Retry">
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message id="App.EngineStatus.SearchedPlaces">
        <source>Looked for the engine in:</source>
        <translation>已在以下位置查找引擎：</translation>
    </message>
    <message id="App.EngineStatus.PortOtherUser">
        <source>Port %1 is in use by another user's program</source>
        <translation>端口 %1 正被其他用户的程序占用</translation>
    </message>
    <message id="App.EngineStatus.PortOtherProgram">
        <source>Port %1 is in use by another program</source>
        <translation>端口 %1 正被其他程序占用</translation>
    </message>
    <message id="App.EngineStatus.PortProgram">
        <source>Port %1 is in use by %2</source>
        <translation>端口 %1 正被 %2 占用</translation>
    </message>
    <message id="App.EngineStatus.PortHeldDetail">
        <source>The engine cannot start while another program holds its port. Quit that program or set VANTOR_ENGINE_PORT to another port; Vantor Dadeziz checks again every few seconds.</source>
        <translation>其他程序占用该端口时引擎无法启动。请退出该程序，或通过 VANTOR_ENGINE_PORT 指定其他端口；Vantor Dadeziz 每隔几秒会重新检查。</translation>
    </message>
    <message id="App.EngineStatus.ExitedAtStart">
        <source>The engine stopped right after it started</source>
        <translation>引擎启动后立即退出</translation>
    </message>
    <message id="App.EngineStatus.ExitStatus">
        <source>It exited with status %1.</source>
        <translation>退出状态为 %1。</translation>
    </message>
    <message id="App.EngineStatus.Crashed">
        <source>It was ended by a signal.</source>
        <translation>它被信号终止。</translation>
    </message>
    <message id="App.EngineStatus.NotResponding">
        <source>The engine started but did not answer.</source>
        <translation>引擎已启动但没有响应。</translation>
    </message>
    <message id="App.EngineStatus.RestartLimit">
        <source>Retry starts it again.</source>
        <translation>点击重试可再次启动。</translation>
    </message>
    <message id="App.EngineStatus.Details">
        <source>Details</source>
        <translation>详细信息</translation>
    </message>
    <message id="MenuBar.OpenApp">
        <source>Open Vantor Dadeziz</source>
        <translation>打开 Vantor Dadeziz</translation>
    </message>
    <message id="MenuBar.Quit">
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message id="Engine.Lookup.SearchPath">
        <source>orlo on the PATH</source>
        <translation>PATH 中的 orlo</translation>
    </message>
    <message id="Cloud agent">
        <source>Cloud agent</source>
        <translation>云端代理</translation>
    </message>
    <message id="Running command">
        <source>Running command</source>
        <translation>正在运行命令</translation>
    </message>
    <message id="Running skill">
        <source>Running skill</source>
        <translation>正在运行技能</translation>
    </message>
    <message id="Thinking">
        <source>Thinking</source>
        <translation>正在思考</translation>
    </message>
    <message id="Waiting">
        <source>Waiting</source>
        <translation>正在等待</translation>
    </message>
    <message id="Reading file">
        <source>Reading file</source>
        <translation>正在读取文件</translation>
    </message>
    <message id="Writing file">
        <source>Writing file</source>
        <translation>正在写入文件</translation>
    </message>
    <message id="Editing file">
        <source>Editing file</source>
        <translation>正在编辑文件</translation>
    </message>
    <message id="Finding files">
        <source>Finding files</source>
        <translation>正在查找文件</translation>
    </message>
    <message id="Searching code">
        <source>Searching code</source>
        <translation>正在搜索代码</translation>
    </message>
    <message id="Listing directory">
        <source>Listing directory</source>
        <translation>正在列出目录</translation>
    </message>
    <message id="Browsing">
        <source>Browsing</source>
        <translation>正在浏览</translation>
    </message>
    <message id="Fetching URL">
        <source>Fetching URL</source>
        <translation>正在获取 URL</translation>
    </message>
    <message id="Searching web">
        <source>Searching web</source>
        <translation>正在搜索网页</translation>
    </message>
    <message id="Fetching page">
        <source>Fetching page</source>
        <translation>正在获取页面</translation>
    </message>
    <message id="Crawling site">
        <source>Crawling site</source>
        <translation>正在抓取网站</translation>
    </message>
    <message id="Taking screenshot">
        <source>Taking screenshot</source>
        <translation>正在截图</translation>
    </message>
    <message id="Controlling computer">
        <source>Controlling computer</source>
        <translation>正在操作电脑</translation>
    </message>
    <message id="Running script">
        <source>Running script</source>
        <translation>正在运行脚本</translation>
    </message>
    <message id="Reading UI">
        <source>Reading UI</source>
        <translation>正在读取界面</translation>
    </message>
    <message id="Accessing clipboard">
        <source>Accessing clipboard</source>
        <translation>正在访问剪贴板</translation>
    </message>
    <message id="Sending notification">
        <source>Sending notification</source>
        <translation>正在发送通知</translation>
    </message>
    <message id="Managing process">
        <source>Managing process</source>
        <translation>正在管理进程</translation>
    </message>
    <message id="Terminal action">
        <source>Terminal action</source>
        <translation>终端操作</translation>
    </message>
    <message id="Reading system info">
        <source>Reading system info</source>
        <translation>正在读取系统信息</translation>
    </message>
    <message id="Processing image">
        <source>Processing image</source>
        <translation>正在处理图像</translation>
    </message>
    <message id="Updating memory">
        <source>Updating memory</source>
        <translation>正在更新记忆</translation>
    </message>
    <message id="Searching sessions">
        <source>Searching sessions</source>
        <translation>正在搜索会话</translation>
    </message>
    <message id="Loading tools…">
        <source>Loading tools…</source>
        <translation>正在加载工具…</translation>
    </message>
    <message id="Creating schedule">
        <source>Creating schedule</source>
        <translation>正在创建日程</translation>
    </message>
    <message id="Listing schedules">
        <source>Listing schedules</source>
        <translation>正在列出日程</translation>
    </message>
    <message id="Updating schedule">
        <source>Updating schedule</source>
        <translation>正在更新日程</translation>
    </message>
    <message id="Removing schedule">
        <source>Removing schedule</source>
        <translation>正在删除日程</translation>
    </message>
    <message id="Generating image">
        <source>Generating image</source>
        <translation>正在生成图像</translation>
    </message>
    <message id="Editing image">
        <source>Editing image</source>
        <translation>正在编辑图像</translation>
    </message>
    <message id="Publishing file">
        <source>Publishing file</source>
        <translation>正在发布文件</translation>
    </message>
    <message id="Waiting for your choice">
        <source>Waiting for your choice</source>
        <translation>等待你的选择</translation>
    </message>
    <message id="Question answered">
        <source>Question answered</source>
        <translation>问题已回答</translation>
    </message>
    <message id="Question unavailable">
        <source>Question unavailable</source>
        <translation>问题不可用</translation>
    </message>
    <message id="This tool always requires fresh approval (paid or permanent public output) and cannot be saved as Always Allow.">
        <source>This tool always requires fresh approval (paid or permanent public output) and cannot be saved as Always Allow.</source>
        <translation>此工具每次都需要重新批准（付费或永久公开的输出），无法保存为“始终允许”。</translation>
    </message>
    <message id="Response sent">
        <source>Response sent</source>
        <translation>已发送回复</translation>
    </message>
    <message id="View command">
        <source>View command</source>
        <translation>查看命令</translation>
    </message>
    <message id="View details">
        <source>View details</source>
        <translation>查看详情</translation>
    </message>
    <message id="Confirm choice">
        <source>Confirm choice</source>
        <translation>确认选择</translation>
    </message>
    <message id="Other…">
        <source>Other…</source>
        <translation>其他…</translation>
    </message>
    <message id="Type your answer">
        <source>Type your answer</source>
        <translation>输入你的回答</translation>
    </message>
    <message id="Recommended">
        <source>Recommended</source>
        <translation>推荐</translation>
    </message>
    <message id="Selected">
        <source>Selected</source>
        <translation>已选择</translation>
    </message>
    <message id="Preview">
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message id="Resources.Category.Image">
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message id="Resources.Category.Document">
        <source>Document</source>
        <translation>文档</translation>
    </message>
    <message id="Resources.Category.Slides">
        <source>Slides</source>
        <translation>幻灯片</translation>
    </message>
    <message id="Resources.Category.Spreadsheet">
        <source>Spreadsheet</source>
        <translation>电子表格</translation>
    </message>
    <message id="Resources.Category.Web">
        <source>Web page</source>
        <translation>网页</translation>
    </message>
    <message id="Resources.Category.Link">
        <source>Link</source>
        <translation>链接</translation>
    </message>
    <message id="Resources.Category.File">
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message id="Conversation.Reply.Count" numerus="yes">
        <source>%n annotations</source>
        <translation>
            <numerusform>%n 条批注</numerusform>
        </translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Validation.TermTooLong">
        <source>A term can be at most 100 characters long.</source>
        <translation>每个词语最多 100 个字符。</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Validation.TooManyWords">
        <source>A term can have at most 6 words.</source>
        <translation>每个词语最多 6 个单词。</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Validation.TooManyTerms">
        <source>You can add at most %1 terms.</source>
        <translation>最多可添加 %1 个词语。</translation>
    </message>
    <message id="Resources.Action.CopyURL">
        <source>Copy URL</source>
        <translation>复制链接</translation>
    </message>
    <message id="Resources.Action.OpenOriginal">
        <source>Open original</source>
        <translation>打开原图</translation>
    </message>
    <message id="Resources.Action.JumpToMessage">
        <source>Jump to message</source>
        <translation>跳转到消息</translation>
    </message>
    <message id="Lightbox.Hint">
        <source>Esc to close</source>
        <translation>按 Esc 关闭</translation>
    </message>
    <message id="Lightbox.ImageFailedToLoad">
        <source>The image could not be loaded</source>
        <translation>无法加载图片</translation>
    </message>
    <message id="Lightbox.A11y.Previous">
        <source>Previous image</source>
        <translation>上一张图片</translation>
    </message>
    <message id="Lightbox.A11y.Next">
        <source>Next image</source>
        <translation>下一张图片</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="Conversation.Reply">
        <source>Reply</source>
        <translation>回复</translation>
    </message>
    <message id="Conversation.SideChat.Toolbar">
        <source>Side chat</source>
        <translation>侧边聊天</translation>
    </message>
    <message id="Conversation.Reply.Placeholder">
        <source>Add reply…</source>
        <translation>添加回复…</translation>
    </message>
    <message id="Conversation.Reply.HintStage">
        <source>Stage to composer</source>
        <translation>添加到输入框</translation>
    </message>
    <message id="Conversation.Reply.HintSendNow">
        <source>Send now</source>
        <translation>立即发送</translation>
    </message>
    <message id="Conversation.Reply.HintCancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="Conversation.SideChat.QuoteToComposer">
        <source>Quote in main chat</source>
        <translation>在主聊天中引用</translation>
    </message>
    <message id="Conversation.Branch">
        <source>Continue in new chat</source>
        <translation>在新聊天中继续</translation>
    </message>
    <message id="Conversation.Branch.Other">
        <source>Continue with another agent</source>
        <translation>与其他代理继续</translation>
    </message>
    <message id="Couldn't save artifact">
        <source>Couldn't save artifact</source>
        <translation>无法保存文件</translation>
    </message>
    <message id="HTML files (*.html *.htm)">
        <source>HTML files (*.html *.htm)</source>
        <translation>HTML 文件 (*.html *.htm)</translation>
    </message>
    <message id="meeting.session.transcript_submitted">
        <source>Meeting transcript submitted. The agent is writing your notes.</source>
        <translation>会议转录已提交。智能体正在撰写你的笔记。</translation>
    </message>
    <message id="Could not load session history.">
        <source>Could not load session history.</source>
        <translation>无法加载会话历史。</translation>
    </message>
    <message id="Calendar.Consent.Title">
        <source>Calendar access</source>
        <translation>日历访问权限</translation>
    </message>
    <message id="Calendar.Consent.Message">
        <source>An agent asks to read and change the calendars on this computer. Allow Vantor Dadeziz to give agents access to your calendars?</source>
        <translation>智能体请求读取和更改此电脑上的日历。是否允许 Vantor Dadeziz 让智能体访问你的日历?</translation>
    </message>
    <message id="Calendar.Consent.Allow">
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message id="Calendar.Consent.Deny">
        <source>Don&apos;t Allow</source>
        <translation>不允许</translation>
    </message>
    <message id="Agent.DisplayName.Error.Required">
        <source>Enter a name for the agent.</source>
        <translation>请输入智能体的名称。</translation>
    </message>
    <message id="Agent.DisplayName.Error.TooLong">
        <source>That name is too long. Use a shorter one.</source>
        <translation>名称过长，请使用更短的名称。</translation>
    </message>
    <message id="Agent.DisplayName.Error.InvalidChars">
        <source>That name contains characters that can&apos;t be used.</source>
        <translation>名称中包含不能使用的字符。</translation>
    </message>
    <message id="Agent.DisplayName.Error.Taken">
        <source>Another agent already has that name.</source>
        <translation>已有其他智能体使用该名称。</translation>
    </message>
    <message id="Dashboard.AgentPicker.DefaultLabel">
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message id="Projects.Picker.SelectProject">
        <source>Select project</source>
        <translation>选择项目</translation>
    </message>
    <message id="Projects.Picker.Caption">
        <source>Add this task to a project</source>
        <translation>将此任务添加到项目</translation>
    </message>
    <message id="Projects.Picker.NoProject">
        <source>No project</source>
        <translation>无项目</translation>
    </message>
    <message id="Composer.ProjectFolder.LockedHelp">
        <source>This conversation works in this folder. Click to open it.</source>
        <translation>此对话在此文件夹中工作。点击即可打开。</translation>
    </message>
    <message id="Composer.ProjectFolder.AgentDefaultHelp">
        <source>The agent&apos;s default folder. Click to choose another folder.</source>
        <translation>智能体的默认文件夹。点击可选择其他文件夹。</translation>
    </message>
    <message id="Composer.ProjectFolder.SetAsDefault">
        <source>Set as default</source>
        <translation>设为默认</translation>
    </message>
    <message id="Dashboard.WorkInFolder.Button">
        <source>Work in a folder</source>
        <translation>在文件夹中工作</translation>
    </message>
    <message id="Set project folder">
        <source>Set project folder</source>
        <translation>设置项目文件夹</translation>
    </message>
    <message id="agentError.user_cancelled">
        <source>The run was cancelled.</source>
        <translation>运行已取消。</translation>
    </message>
    <message id="agentError.deadline_exceeded">
        <source>The run took too long and was stopped.</source>
        <translation>运行时间过长，已停止。</translation>
    </message>
    <message id="agentError.rate_limited">
        <source>Too many requests right now. Please try again in a moment.</source>
        <translation>当前请求过多，请稍后再试。</translation>
    </message>
    <message id="agentError.provider_overloaded">
        <source>The model provider is overloaded. Please try again shortly.</source>
        <translation>模型服务商负载过高，请稍后再试。</translation>
    </message>
    <message id="agentError.service_temporary_error">
        <source>The service had a temporary problem. Please try again.</source>
        <translation>服务出现临时问题，请重试。</translation>
    </message>
    <message id="agentError.iteration_limit">
        <source>The agent reached its step limit before finishing.</source>
        <translation>智能体在完成前达到了步骤上限。</translation>
    </message>
    <message id="agentError.unexpected">
        <source>Something unexpected went wrong.</source>
        <translation>发生了意外错误。</translation>
    </message>
    <message id="agentError.compaction_failed">
        <source>The conversation could not be compacted.</source>
        <translation>无法压缩对话。</translation>
    </message>
    <message id="agentError.empty_response">
        <source>The model returned an empty response.</source>
        <translation>模型返回了空响应。</translation>
    </message>
    <message id="agentPartial.iteration_limit">
        <source>Stopped at the step limit with a partial result.</source>
        <translation>已在步骤上限处停止，结果不完整。</translation>
    </message>
    <message id="island.row.partial">
        <source>Partial result</source>
        <translation>部分结果</translation>
    </message>
    <message id="island.activity.tasks">
        <source>%1 of %2 tasks done</source>
        <translation>已完成 %1/%2 项任务</translation>
    </message>
    <message id="island.activity.plan">
        <source>Reviewing the research plan</source>
        <translation>正在审阅研究计划</translation>
    </message>
    <message id="notification.approval.title">
        <source>%@ needs your approval</source>
        <translation>%@ 需要你的批准</translation>
    </message>
    <message id="notification.approval.body">
        <source>Allow %@ to run?</source>
        <translation>允许运行 %@ 吗？</translation>
    </message>
    <message id="Conversation.QueuedDraft.AlreadySent">
        <source>That message had already reached the agent, so it could not be deleted.</source>
        <translation>该消息已送达智能体，因此无法删除。</translation>
    </message>
    <message id="Agent">
        <source>Agent</source>
        <translation>智能体</translation>
    </message>
    <message id="notification.schedule.done.title">
        <source>Scheduled task finished</source>
        <translation>计划任务已完成</translation>
    </message>
    <message id="notification.schedule.partial.title">
        <source>Scheduled task finished with a partial result</source>
        <translation>计划任务已结束，结果不完整</translation>
    </message>
    <message id="notification.schedule.failed.title">
        <source>Scheduled task failed</source>
        <translation>计划任务失败</translation>
    </message>
    <message id="notification.heartbeat.title">
        <source>%@ has an update</source>
        <translation>%@ 有新动态</translation>
    </message>
    <message id="Session.Share.Error.Transient">
        <source>Sharing failed for a moment. Please try again.</source>
        <translation>分享暂时失败，请重试。</translation>
    </message>
    <message id="Session.Share.Error.Format">
        <source>Sharing failed: %@</source>
        <translation>分享失败：%@</translation>
    </message>
    <message id="Session.Share.Error.CloudNotConfigured">
        <source>Sharing is not set up for this account.</source>
        <translation>此账户尚未设置分享。</translation>
    </message>
    <message id="Session.Share.Error.AuthFailed">
        <source>Sign in again to share this conversation.</source>
        <translation>请重新登录以分享此对话。</translation>
    </message>
    <message id="Session.Share.Error.NotFound">
        <source>This conversation could not be found.</source>
        <translation>找不到此对话。</translation>
    </message>
    <message id="Session.Share.Error.TooLarge">
        <source>This conversation is too large to share.</source>
        <translation>此对话过大，无法分享。</translation>
    </message>
    <message id="Session.Share.Error.DaemonOffline">
        <source>The engine is not running. Start it and try again.</source>
        <translation>引擎未运行，请启动后重试。</translation>
    </message>
    <message id="Session.Share.Error.DaemonRestart">
        <source>The engine restarted while sharing. Please try again.</source>
        <translation>分享过程中引擎已重启，请重试。</translation>
    </message>
    <message id="%@ requires fresh approval every call (paid or permanent public output). Cannot be saved as Always Allow.">
        <source>%@ requires fresh approval every call (paid or permanent public output). Cannot be saved as Always Allow.</source>
        <translation>%@ 每次调用都需要重新批准（付费或永久公开输出），无法保存为“始终允许”。</translation>
    </message>
    <message id="Allowed for this turn. High-risk commands are never saved as Always Allow.">
        <source>Allowed for this turn. High-risk commands are never saved as Always Allow.</source>
        <translation>已在本轮允许。高风险命令永远不会保存为“始终允许”。</translation>
    </message>
    <message id="Attachment.Tooltip">
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="%@ allowed for this session, but saving to config failed — you may be asked again after a daemon restart.">
        <source>%@ allowed for this session, but saving to config failed — you may be asked again after a daemon restart.</source>
        <translation>已在本会话中允许 %@，但保存到配置失败——引擎重启后可能会再次询问。</translation>
    </message>
    <message id="notification.reply.title">
        <source>Reply ready</source>
        <translation>回复已就绪</translation>
    </message>
    <message id="notification.reply.partial.title">
        <source>Partial result ready</source>
        <translation>部分结果已就绪</translation>
    </message>
    <message id="turn.error.emptyReply">
        <source>The agent sent no reply.</source>
        <translation>智能体没有发送回复。</translation>
    </message>
    <message id="notification.question.title">
        <source>%@ has a question</source>
        <translation>%@ 有一个问题</translation>
    </message>
    <message id="Empty">
        <source>Empty</source>
        <translation>暂无消息</translation>
    </message>
    <message id="Chat.ContentLoadFailed">
        <source>This conversation could not be displayed</source>
        <translation>无法显示此对话</translation>
    </message>
    <message id="Chat.ReloadConversation">
        <source>Reload Conversation</source>
        <translation>重新加载对话</translation>
    </message>
    <message id="%@, Welcome to Vantor">
        <source>%1, Welcome to Vantor</source>
        <translation>%1，欢迎使用 Vantor</translation>
    </message>
    <message id="Conversation.Reply.ComposerPlaceholder">
        <source>Add more context, or just send…</source>
        <translation>补充更多背景，或直接发送…</translation>
    </message>
    <message id="Add direction…">
        <source>Add direction…</source>
        <translation>补充指示…</translation>
    </message>
</context>
</TS>
