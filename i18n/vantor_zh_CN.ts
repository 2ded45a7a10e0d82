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
        <translation>重启应用</translation>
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
    <message id="Stopped">
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message id="Interrupted">
        <source>Interrupted</source>
        <translation>已中断</translation>
    </message>
    <message id="Allowed once">
        <source>Allowed once</source>
        <translation>已允许一次</translation>
    </message>
    <message id="Always allowed">
        <source>Always allowed</source>
        <translation>已始终允许</translation>
    </message>
    <message id="Denied">
        <source>Denied</source>
        <translation>已拒绝</translation>
    </message>
    <message id="chat.tool.input">
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message id="chat.tool.output">
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message id="1 step">
        <source>1 step</source>
        <translation>1 个步骤</translation>
    </message>
    <message id="%d steps">
        <source>%d steps</source>
        <translation>%d 个步骤</translation>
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
        <source>This task didn&apos;t finish.</source>
        <translation>此任务未能完成。</translation>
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
    <message id="Composer.FileChooser.FileUnavailable">
        <source>The file chooser could not open</source>
        <translation>无法打开文件选择器</translation>
    </message>
    <message id="Composer.FileChooser.FolderUnavailable">
        <source>The folder chooser could not open</source>
        <translation>无法打开文件夹选择器</translation>
    </message>
    <message id="Composer.FileChooser.UnavailableDetail">
        <source>Drag files or a folder onto the composer instead.</source>
        <translation>请改为将文件或文件夹拖到输入框中。</translation>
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
    <message id="App.EngineStatus.Restarting">
        <source>Trying again (%1 of %2)…</source>
        <translation>正在重试（%1 / %2）…</translation>
    </message>
    <message id="App.EngineStatus.WillRestart">
        <source>Trying again shortly (%1 of %2 tries made).</source>
        <translation>即将重试（已尝试 %1 / %2 次）。</translation>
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
    <message id="This view can&apos;t be shown">
        <source>This view can&apos;t be shown</source>
        <translation>无法显示此视图</translation>
    </message>
    <message id="The application&apos;s web component could not be loaded. Reinstalling the application may fix it.">
        <source>The application&apos;s web component could not be loaded. Reinstalling the application may fix it.</source>
        <translation>无法加载应用程序的网页组件。重新安装应用程序可能会解决此问题。</translation>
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
    <message id="meeting.handoff.error.incomplete">
        <source>The meeting notes were not completed.</source>
        <translation>会议纪要未能完成。</translation>
    </message>
    <message id="meeting.handoff.error.invalid_delivery_id">
        <source>The meeting notes delivery has an invalid identifier.</source>
        <translation>会议纪要的投递标识无效。</translation>
    </message>
    <message id="meeting.handoff.error.engine_update_required">
        <source>Update the local engine to write meeting notes.</source>
        <translation>请更新本地引擎以生成会议纪要。</translation>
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
        <translation>智能体请求读取和更改此电脑上的日历。是否允许 Vantor Dadeziz 让智能体访问你的日历？</translation>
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
    <message id="Placeholder.0">
        <source>Summarize the latest e-commerce news every morning at 8am</source>
        <translation>每天早上8点汇总最新的电商新闻</translation>
    </message>
    <message id="Placeholder.1">
        <source>Analyze this landing page image and suggest improvements</source>
        <translation>分析这张落地页图片并提出改进建议</translation>
    </message>
    <message id="Placeholder.2">
        <source>Monitor competitors' social accounts daily</source>
        <translation>每天监控竞争对手的社交媒体账号</translation>
    </message>
    <message id="Placeholder.3">
        <source>Draft a campaign proposal for next week</source>
        <translation>起草下周的营销活动方案</translation>
    </message>
    <message id="Placeholder.4">
        <source>Analyze sales data from this CSV file</source>
        <translation>分析这个CSV文件中的销售数据</translation>
    </message>
    <message id="Placeholder.5">
        <source>Come up with 5 newsletter subject lines</source>
        <translation>想5个电子报邮件标题</translation>
    </message>
    <message id="Placeholder.6">
        <source>Create a weekly performance report every Monday</source>
        <translation>每周一生成一份周度业绩报告</translation>
    </message>
    <message id="Placeholder.7">
        <source>Translate this product description to English</source>
        <translation>把这段商品描述翻译成英文</translation>
    </message>
    <message id="PromptPool.Schedule.DailyJapanEc830Am.Title">
        <source>Every morning at 8:30, scan the last 24h of Japan's e-commerce industry</source>
        <translation>每天早上8:30，扫描日本电商行业过去24小时的动态</translation>
    </message>
    <message id="PromptPool.Schedule.DailyJapanEc830Am.Prompt">
        <source>Every morning at 8:30, analyze the last 24 hours of hot trends in Japan's e-commerce industry:
- Top headlines (up to 5, with source + one-line summary)
- Notable brand moves (funding / new launches / major promos)
- Marketing topics or moments worth riding today

Use bullet points and keep the structure clear.</source>
        <translation>每天早上8:30，分析日本电商行业过去24小时的热点趋势：
- 头条新闻（最多5条，附来源和一句话摘要）
- 值得关注的品牌动向（融资／新品发布／大型促销）
- 今天值得借势的营销话题或时机

请使用要点列表，结构清晰。</translation>
    </message>
    <message id="PromptPool.Schedule.DailyNews4Cat.Title">
        <source>Every morning at 8am, sort fresh EC industry news into 4 buckets</source>
        <translation>每天早上8点，把电商行业最新资讯分成4类</translation>
    </message>
    <message id="PromptPool.Schedule.DailyNews4Cat.Prompt">
        <source>Every morning at 8:00, collect the e-commerce industry news published in the last 24 hours and sort it into 4 buckets:
1. Platforms &amp; marketplaces (Amazon, Rakuten, Shopify, TikTok Shop)
2. Brands &amp; D2C (launches, funding, notable campaigns)
3. Logistics &amp; payments
4. Regulation &amp; policy

Give each item a one-line summary and its source link, keep each bucket to 5 items at most, and close with the one story I should read in full today.</source>
        <translation>每天早上8:00，收集过去24小时发布的电商行业新闻，并分成4类：
1. 平台与商城（Amazon、乐天、Shopify、TikTok Shop）
2. 品牌与D2C（新品发布、融资、值得关注的营销活动）
3. 物流与支付
4. 监管与政策

每条附一句话摘要和来源链接，每类最多5条，最后推荐一篇今天值得完整阅读的文章。</translation>
    </message>
    <message id="PromptPool.Schedule.MondayPolicyRecap.Title">
        <source>Every Monday, recap the past 7 days of government financial &amp; economic policy decisions</source>
        <translation>每周一，回顾过去7天政府的金融与经济政策决定</translation>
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
        <translation>每周一早上，回顾过去7天政府和央行公布的金融与经济政策决定，按以下四类整理：
1. 货币政策（利率、购债、央行声明）
2. 财政政策（预算、补贴、税收调整）
3. 金融监管（银行、证券、支付与金融科技规则）
4. 贸易与产业政策（关税、出口管制、产业扶持计划）

要求：
- 每项决定写明：决定了什么、由谁决定、日期以及官方来源链接
- 用一句话说明对消费类企业和电商可能产生的影响
- 未来30天内生效的事项标注“即将生效”
- 如果某一类本周没有新决定，用一句话说明
- 整份回顾控制在5分钟内可读完</translation>
    </message>
    <message id="PromptPool.Browser.D2cTrendingPatterns.Title">
        <source>Find 10 trending Japanese D2C brands and extract their shared LP patterns</source>
        <translation>找出10个热门日本D2C品牌，提炼它们共有的落地页模式</translation>
    </message>
    <message id="PromptPool.Browser.D2cTrendingPatterns.Prompt">
        <source>Browse the web to find 10 Japanese D2C brands that are trending right now (growing fast on social media, recently funded, or often featured in the press), and open each brand's main landing page. For every LP, note the hero message, the offer, the social proof used, and the CTA wording. Then list the patterns that at least 3 of the 10 share, with the brands that use each one and a quoted example.</source>
        <translation>上网找出10个当下热门的日本D2C品牌（社交媒体上增长迅速、近期获得融资或经常被媒体报道），并打开每个品牌的主落地页。逐一记录首屏文案、优惠方案、使用的社会证明以及CTA措辞。然后列出10个品牌中至少3个共有的模式，注明使用该模式的品牌，并引用一个实际例子。</translation>
    </message>
    <message id="PromptPool.Browser.GadsTop5Compare.Title">
        <source>Cross-compare the top 5 Google Ads LPs for 'running shoes'</source>
        <translation>横向对比“跑鞋”Google广告排名前5的落地页</translation>
    </message>
    <message id="PromptPool.Browser.GadsTop5Compare.Prompt">
        <source>Search Google for 'running shoes', open the landing pages of the top 5 sponsored results, and compare them side by side in one table: headline, main offer and price point, hero visual, trust signals (reviews, badges, guarantees), CTA text and placement, and how fast the page feels. Finish with the 3 tactics most of them share and the 1 thing a new brand could do differently to stand out.</source>
        <translation>在Google上搜索“跑鞋”，打开广告位排名前5的落地页，并在一张表中横向对比：标题、主要优惠和价格区间、主视觉、信任信号（评价、徽章、保障）、CTA文案和位置，以及页面的加载体验。最后总结其中多数页面共用的3个策略，以及新品牌可以用来脱颖而出的1个不同做法。</translation>
    </message>
    <message id="PromptPool.Browser.MarketplaceTop10Crosslist.Title">
        <source>Tabulate top-10 wireless earbuds across Rakuten and Amazon Japan</source>
        <translation>把乐天和日本亚马逊的无线耳机销量前10整理成表</translation>
    </message>
    <message id="PromptPool.Browser.MarketplaceTop10Crosslist.Prompt">
        <source>Open the wireless earbuds bestseller rankings on Rakuten Ichiba and Amazon Japan and take the top 10 from each. Put them in one table with the rank on each site, product name, brand, price, rating, and review count, and mark the products that appear on both lists. Below the table, sum up in 3 bullet points how the two marketplaces differ in price range and brand mix.</source>
        <translation>打开乐天市场和日本亚马逊的无线耳机畅销榜，各取前10名。把它们整理进一张表，列出在各网站的排名、商品名称、品牌、价格、评分和评价数，并标出同时出现在两个榜单上的商品。在表格下方用3个要点总结两个平台在价格区间和品牌构成上的差异。</translation>
    </message>
    <message id="PromptPool.Browser.XBuzzTrend.Title">
        <source>Grab top-20 buzz posts from X (#EC経営) and pull out the pitch trends</source>
        <translation>抓取X上（#EC経営）热度前20的帖子，提炼表达套路的趋势</translation>
    </message>
    <message id="PromptPool.Browser.XBuzzTrend.Prompt">
        <source>Search X for the hashtag #EC経営 and collect the 20 posts with the most engagement (likes + reposts) from the past 30 days. For each, note the author, the engagement numbers, and the post's hook in one line. Then group the posts by pitch style (numbers first, personal story, contrarian take, how-to thread, and so on) and tell me which 3 styles are winning and why.</source>
        <translation>在X上搜索话题标签 #EC経営，收集过去30天互动量（点赞＋转发）最高的20条帖子。逐条记录作者、互动数据，并用一句话概括帖子的钩子。然后按表达风格（数据开场、个人故事、反常识观点、教程串等）对帖子分组，告诉我哪3种风格最有效以及原因。</translation>
    </message>
    <message id="PromptPool.Browser.SelfVs3Scorecard.Title">
        <source>Score 4 sneaker LPs (Allbirds, Nike, Adidas, New Balance) on a 4-axis scorecard</source>
        <translation>用4维评分卡给4个运动鞋落地页打分（Allbirds、Nike、Adidas、New Balance）</translation>
    </message>
    <message id="PromptPool.Browser.SelfVs3Scorecard.Prompt">
        <source>Open the main sneaker landing pages of Allbirds, Nike, Adidas, and New Balance, and score each one from 1 to 5 on 4 axes: (1) clarity of the value proposition, (2) visual hierarchy and product imagery, (3) trust and social proof, (4) path to purchase. Show the scores in one table with a one-line reason for each score, then name the strongest page overall and 3 ideas worth borrowing from it.</source>
        <translation>打开Allbirds、Nike、Adidas和New Balance的运动鞋主落地页，从4个维度分别给每个页面打1到5分：(1) 价值主张是否清晰，(2) 视觉层次与商品图片，(3) 信任与社会证明，(4) 购买路径。把分数整理进一张表，每个分数附一句理由，然后指出整体最强的页面，以及值得借鉴的3个做法。</translation>
    </message>
    <message id="PromptPool.Data.HeatmapUnread3Sec.Title">
        <source>From heatmap, surface the 'unread 3-seconds' and drop in 3 fixes</source>
        <translation>从热力图找出“没人看的3秒”，并给出3个改进方案</translation>
    </message>
    <message id="PromptPool.Data.HeatmapUnread3Sec.Prompt">
        <source>Pull my landing page's heatmap and scroll data from Heatvane. Surface the '3-seconds users are skipping / not engaging with' — the blocks where attention dies. For each, give a hypothesis for why and 3 concrete fixes.</source>
        <translation>从Heatvane拉取我的落地页热力图和滚动数据。找出用户跳过、没有互动的“3秒”——也就是注意力流失的版块。针对每个版块，给出原因假设和3个具体的改进方案。</translation>
    </message>
    <message id="PromptPool.Data.CvrDropByChannel.Title">
        <source>Find which channels dropped in CVR, then hypothesize and fix</source>
        <translation>找出转化率下降的渠道，提出假设并给出改进</translation>
    </message>
    <message id="PromptPool.Data.CvrDropByChannel.Prompt">
        <source>Pull conversion data by traffic channel (organic search, paid search, social, email, direct, referral) from Heatvane for the last 30 days and compare it with the 30 days before. List the channels whose CVR dropped, with the size of each drop. For every drop, give 2 hypotheses for the cause, the data that would confirm each one, and a concrete fix to try first.</source>
        <translation>从Heatvane拉取最近30天按流量渠道（自然搜索、付费搜索、社交媒体、邮件、直接访问、外链引荐）划分的转化数据，并与之前30天对比。列出转化率下降的渠道及各自的降幅。针对每个下降，给出2个原因假设、能验证每个假设的数据，以及应最先尝试的具体改进。</translation>
    </message>
    <message id="PromptPool.Data.Scroll70Abtest.Title">
        <source>Find blocks under 70% scroll and stage AB tests to lift them</source>
        <translation>找出滚动到达率低于70%的版块，安排A/B测试来提升</translation>
    </message>
    <message id="PromptPool.Data.Scroll70Abtest.Prompt">
        <source>Pull my landing page's scroll-depth data from Heatvane and find every content block that fewer than 70% of visitors scroll to. For each block, explain what it is meant to do and why visitors may miss it. Then propose an AB test for each: the variant to try (moving it up, shortening what comes before it, a stronger lead-in), the metric to watch, and how long to run it.</source>
        <translation>从Heatvane拉取我的落地页滚动深度数据，找出到达访客不足70%的所有内容版块。针对每个版块，说明它的作用以及访客可能错过它的原因。然后为每个版块设计一个A/B测试：要尝试的变体（上移、缩短前面的内容、加强引导语）、要观察的指标以及测试时长。</translation>
    </message>
    <message id="PromptPool.Data.ExitSurgeAnalysis.Title">
        <source>Top-3 pages where exits spiked last week, and what those visitors had in common</source>
        <translation>上周退出率激增的前3个页面，以及这些访客的共同点</translation>
    </message>
    <message id="PromptPool.Data.ExitSurgeAnalysis.Prompt">
        <source>Pull exit data from Heatvane and find the 3 pages whose exit rate rose the most last week compared with the week before. For each page, show the exit rate before and after, then look at the visitors who left there: device, traffic source, new or returning, and where they clicked or stopped scrolling before leaving. Tell me what they had in common and the first fix you would make.</source>
        <translation>从Heatvane拉取退出数据，找出上周与前一周相比退出率上升最多的3个页面。针对每个页面，列出前后的退出率，再分析从这里离开的访客：设备、流量来源、新访客还是回访客，以及离开前点击了哪里、在哪里停止滚动。告诉我他们的共同点，以及你会最先做的改进。</translation>
    </message>
    <message id="PromptPool.Data.CtaSurprises.Title">
        <source>This month's 'surprise winners' and 'letdown' CTAs, with why</source>
        <translation>本月“意外赢家”和“令人失望”的CTA，以及原因</translation>
    </message>
    <message id="PromptPool.Data.CtaSurprises.Prompt">
        <source>Pull this month's click data for every CTA on my site from Heatvane. Compare each CTA's click-through rate with its placement and prominence, and name the 'surprise winners' (small or low on the page, yet clicked a lot) and the 'letdowns' (prominent, yet rarely clicked). For each, give the numbers, a likely reason, and one change to test next month.</source>
        <translation>从Heatvane拉取我网站上所有CTA本月的点击数据。将每个CTA的点击率与其位置和显眼程度对比，找出“意外赢家”（按钮小或位置靠下，却点击很多）和“令人失望”的CTA（很显眼，却很少被点击）。针对每一个，给出数据、可能的原因，以及下个月要测试的一项改动。</translation>
    </message>
    <message id="PromptPool.Data.MobilePcDiff.Title">
        <source>Diff mobile vs PC behavior on my LP and prioritize fixes per device</source>
        <translation>对比落地页上手机端与电脑端的行为差异，按设备排出改进优先级</translation>
    </message>
    <message id="PromptPool.Data.MobilePcDiff.Prompt">
        <source>Compare how mobile and PC visitors behave on my landing page: scroll depth, time on page, where they click, where they drop off, and conversion rate. Show the differences in one table, then give me a prioritized fix list for each device (top 3 each), ranked by expected impact on conversions and effort to ship.</source>
        <translation>对比手机端和电脑端访客在我落地页上的行为：滚动深度、停留时间、点击位置、流失位置和转化率。把差异整理进一张表，然后为每种设备给出改进优先级清单（各前3项），按对转化的预期影响和上线所需工作量排序。</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLp3Axes.Title">
        <source>Write LP copy for a premium matcha brand in 3 angles: trust / numbers / ease</source>
        <translation>为高端抹茶品牌写落地页文案，3个角度：信任／数据／便捷</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLp3Axes.Prompt">
        <source>Write landing page copy for a premium matcha brand that sells stone-ground ceremonial-grade matcha from Uji by subscription, in 3 versions, each built on one angle: (1) trust — origin, tea masters, certifications; (2) numbers — grade, antioxidants, cost per cup; (3) ease — a 30-second morning ritual. For each version, write a headline, a subheadline, 3 benefit bullets, and a CTA.</source>
        <translation>为一个以订阅方式销售宇治石磨礼仪级抹茶的高端抹茶品牌撰写落地页文案，共3个版本，每个版本围绕一个角度：(1) 信任——产地、制茶师、认证；(2) 数据——等级、抗氧化成分、每杯成本；(3) 便捷——早晨30秒的小仪式。每个版本写出主标题、副标题、3条利益点和一个CTA。</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLpGeneric3Axes.Title">
        <source>Write LP copy for JP EC owners in 3 angles: trust / numbers / ease</source>
        <translation>为日本电商店主写落地页文案，3个角度：信任／数据／便捷</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLpGeneric3Axes.Prompt">
        <source>Write landing page copy aimed at owners of Japanese e-commerce stores, for a service that analyzes their store data and suggests improvements every week, in 3 versions, each built on one angle: (1) trust — track record, security, support; (2) numbers — hours saved, CVR lift, price; (3) ease — set up in 5 minutes with no engineers. For each version, write a headline, a subheadline, 3 benefit bullets, and a CTA.</source>
        <translation>面向日本电商店主，为一项分析店铺数据并每周给出改进建议的服务撰写落地页文案，共3个版本，每个版本围绕一个角度：(1) 信任——过往成绩、安全性、支持服务；(2) 数据——节省的时间、转化率提升、价格；(3) 便捷——无需工程师，5分钟完成接入。每个版本写出主标题、副标题、3条利益点和一个CTA。</translation>
    </message>
    <message id="PromptPool.Writing.ProductDesc3Sizes.Title">
        <source>Write a sample product description in 3 sizes: 150 / 400 / 1200 chars</source>
        <translation>写一段示例商品描述，3种长度：150／400／1200字</translation>
    </message>
    <message id="PromptPool.Writing.ProductDesc3Sizes.Prompt">
        <source>Write a product description for a sample product — a 500 ml insulated stainless-steel water bottle that keeps drinks cold for 24 hours — in 3 sizes: 150 characters for marketplace listings, 400 characters for the product page summary, and 1200 characters for the full product page with features, use cases, and care instructions. Keep the facts the same across all three.</source>
        <translation>为一款示例商品（可保冷24小时的500毫升不锈钢真空保温瓶）撰写商品描述，共3种长度：用于电商平台列表的150字版、用于商品页摘要的400字版，以及包含特点、使用场景和保养说明的商品页完整版1200字。三个版本中的事实信息保持一致。</translation>
    </message>
    <message id="PromptPool.Writing.ReviewsToTestimonials.Title">
        <source>Mine public AirPods Pro reviews for 5 'customer voice' patterns for an LP</source>
        <translation>从AirPods Pro的公开评价中挖掘5种可用于落地页的“用户心声”模式</translation>
    </message>
    <message id="PromptPool.Writing.ReviewsToTestimonials.Prompt">
        <source>Read public customer reviews of AirPods Pro on Amazon and other major retailers, and find the 5 most common 'customer voice' patterns — the benefits, surprises, and doubts buyers mention again and again. For each pattern, give a representative quote, how often it comes up, and a testimonial-style line I could use on a landing page.</source>
        <translation>阅读Amazon等主流零售平台上AirPods Pro的公开用户评价，找出最常见的5种“用户心声”模式——买家反复提到的好处、惊喜和疑虑。针对每种模式，给出一条有代表性的原文引用、出现的频率，以及一句可以用在落地页上的用户证言式文案。</translation>
    </message>
    <message id="PromptPool.Writing.Differentiation3Directions.Title">
        <source>Differentiation copy for a sample DTC mattress: features / emotion / authority</source>
        <translation>为示例DTC床垫写差异化文案：功能／情感／权威</translation>
    </message>
    <message id="PromptPool.Writing.Differentiation3Directions.Prompt">
        <source>Write differentiation copy for a sample DTC mattress brand (a hybrid mattress with a 100-night trial, sold online only) in 3 directions: (1) features — what its build does better than rivals; (2) emotion — how mornings feel after real sleep; (3) authority — experts, tests, and awards. For each direction, write a headline, 2 supporting sentences, and one line that sets it apart from the big brands.</source>
        <translation>为一个示例DTC床垫品牌（提供100晚试睡、仅在线销售的混合床垫）撰写差异化文案，共3个方向：(1) 功能——其结构比竞品好在哪里；(2) 情感——真正睡好之后的早晨是什么感觉；(3) 权威——专家、测试和奖项。每个方向写出一个标题、2句支撑说明，以及一句与大品牌拉开差距的文案。</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompanyDeepDive.Title">
        <source>Deep-dive Tesla: products, leadership, recent moves, and risks</source>
        <translation>深度研究Tesla：产品、管理层、近期动向与风险</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompanyDeepDive.Prompt">
        <source>/research quick Produce a deep research report on Tesla covering: (1) what they sell and to whom, (2) leadership and key team members, (3) funding, scale, and revenue figures if disclosed, (4) the major strategic moves they've made in the past 12 months, (5) what's working for them and what's not. Cite sources for every claim and call out where the public record is thin.</source>
        <translation>/research quick 撰写一份关于Tesla的深度研究报告，涵盖：(1) 卖什么、卖给谁，(2) 管理层和核心团队成员，(3) 融资情况、规模以及已披露的营收数据，(4) 过去12个月的主要战略动作，(5) 哪些做法奏效、哪些没有。每个论点都要注明来源，并指出公开资料不足的地方。</translation>
    </message>
    <message id="PromptPool.DeepResearch.CrossBorderEcLandscape.Title">
        <source>Map the B2C cross-border e-commerce landscape since early last year with a 12-month outlook</source>
        <translation>梳理去年年初以来B2C跨境电商的格局，并展望未来12个月</translation>
    </message>
    <message id="PromptPool.DeepResearch.CrossBorderEcLandscape.Prompt">
        <source>/research quick

Map the global B2C cross-border e-commerce industry landscape from early last year to today: top 5–10 players with rough market share, the 2–3 trends actually driving change right now, the headwinds and tailwinds for the next 12 months, and where smart money is placing its bets. Cite sources for every conclusion.</source>
        <translation>/research quick

梳理从去年年初至今全球B2C跨境电商行业的格局：头部5到10家玩家及其大致市场份额、当下真正推动变化的2到3个趋势、未来12个月的逆风与顺风，以及聪明的资金正在押注哪里。每个结论都要注明来源。</translation>
    </message>
    <message id="PromptPool.DeepResearch.IndustryLandscape.Title">
        <source>Map the EV market: top players, share trends, and 12-month outlook</source>
        <translation>梳理电动车市场：头部玩家、份额走势与未来12个月展望</translation>
    </message>
    <message id="PromptPool.DeepResearch.IndustryLandscape.Prompt">
        <source>/research quick Map the global electric vehicle market: (1) the top 10 makers by unit sales with their approximate market share, (2) how those shares have moved over the past 2 years, (3) the price, battery, and policy trends driving the change, (4) a 12-month outlook with the main risks and the makers best placed to gain. Cite sources for every figure and flag anything that is an estimate.</source>
        <translation>/research quick 梳理全球电动车市场：(1) 按销量排名前10的车企及其大致市场份额，(2) 过去2年这些份额的变化，(3) 推动变化的价格、电池和政策趋势，(4) 未来12个月的展望，包括主要风险以及最有望扩大份额的车企。每个数字都要注明来源，并标出哪些是估算值。</translation>
    </message>
    <message id="PromptPool.DeepResearch.PrivateTrafficOps.Title">
        <source>Systematic analysis of private-traffic operations: universal patterns vs. cross-industry strategy</source>
        <translation>私域流量运营系统分析：通用规律与跨行业策略</translation>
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
        <translation>/research quick 对私域流量运营（通过微信群、LINE官方账号、会员应用和邮件社群等渠道，建立并变现品牌自有用户）做一份系统分析。

**1. 通用规律**
在各行业都适用的获客、留存和转化机制，以及每个阶段最关键的指标。

**2. 跨行业策略**
零售与电商、美妆、食品饮料、教育和B2B服务的打法有何不同，每个行业给出2个具名品牌案例。

**3. 经验与陷阱**
哪些值得照搬，哪些在行业之间无法通用，以及私域项目停滞不前的最常见原因。

每个案例和数据都要注明来源。</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompetitorIntelligence.Title">
        <source>Cross-source intelligence on Nike, Adidas, and New Balance</source>
        <translation>多来源汇总Nike、Adidas和New Balance的竞品情报</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompetitorIntelligence.Prompt">
        <source>/research quick Gather intelligence on Nike, Adidas, and New Balance from several kinds of sources — annual reports, earnings calls, press coverage, job postings, and social media. For each brand, cover its current strategy, its product and marketing moves of the past 12 months, and the strengths and weaknesses the sources agree on. Finish with a side-by-side comparison table and point out where the sources disagree. Cite sources for every claim.</source>
        <translation>/research quick 从多种来源——年报、财报电话会、媒体报道、招聘信息和社交媒体——收集Nike、Adidas和New Balance的情报。针对每个品牌，梳理其当前战略、过去12个月的产品与营销动作，以及各来源一致认可的优势和短板。最后给出一张并列对比表，并指出各来源观点不一致的地方。每个论点都要注明来源。</translation>
    </message>
    <message id="PromptPool.DeepResearch.AiAgentsReshapeMarketing.Title">
        <source>How AI Agents are reshaping marketing workflows (next 3 years, global top markets)</source>
        <translation>AI智能体如何重塑营销工作流（未来3年，全球主要市场）</translation>
    </message>
    <message id="PromptPool.DeepResearch.AiAgentsReshapeMarketing.Prompt">
        <source>/research quick

Research how AI agents will reshape marketing workflows over the next 3 years in the world's top markets (the US, China, Europe, and Japan): (1) which marketing tasks agents already handle today, with real company examples, (2) how team structures and budgets are changing, (3) the tools and platforms leading the shift, (4) the risks and limits marketers report. End with a 3-year outlook and what a marketing team should start doing now. Cite sources for every conclusion.</source>
        <translation>/research quick

研究未来3年AI智能体将如何重塑全球主要市场（美国、中国、欧洲和日本）的营销工作流：(1) 智能体目前已经承担了哪些营销任务，并给出真实企业案例，(2) 团队结构和预算正在发生怎样的变化，(3) 引领这一转变的工具和平台，(4) 营销人员反映的风险与局限。最后给出3年展望，以及营销团队现在就应该开始做的事。每个结论都要注明来源。</translation>
    </message>
    <message id="PromptPool.Swarm.ProjectPlanPerspectives.Title">
        <source>Get 3 expert takes on a sample DTC coffee-subscription launch plan</source>
        <translation>请3位专家分别点评一个示例DTC咖啡订阅的上线计划</translation>
    </message>
    <message id="PromptPool.Swarm.ProjectPlanPerspectives.Prompt">
        <source>/dag Run 3 independent expert reviews, in parallel, of this plan — Launch a DTC coffee-subscription brand in Japan within Q3: ¥3,980/month, Instagram-led acquisition, targeting 5,000 subscribers in 6 months on a ¥20M budget — one per reviewer: (1) a skeptical project manager on execution risks, (2) a product strategist on market fit and priorities, (3) a pragmatic operator on unit economics and feasibility. Each produces its own section flagging the top 2-3 risks.</source>
        <translation>/dag 并行开展3份相互独立的专家评审，评审对象是这个计划——在第三季度内于日本推出一个DTC咖啡订阅品牌：月费3,980日元，以Instagram为主获客，预算2,000万日元，目标6个月内达到5,000名订阅用户——每位评审负责一个视角：(1) 持怀疑态度的项目经理，关注执行风险，(2) 产品策略师，关注市场契合度和优先级，(3) 务实的运营者，关注单位经济模型和可行性。每位评审各写一节，指出最主要的2到3个风险。</translation>
    </message>
    <message id="PromptPool.Swarm.GlobalSnsPlatformsAnalysis.Title">
        <source>Analyze the characteristics of major global social media platforms</source>
        <translation>分析全球主要社交媒体平台的特点</translation>
    </message>
    <message id="PromptPool.Swarm.GlobalSnsPlatformsAnalysis.Prompt">
        <source>/dag Analyze the major global social media platforms in parallel — one independent research task each for Facebook, Instagram, TikTok, YouTube, X, and LinkedIn — covering monthly active users, core audience, the content formats that perform best, advertising options, and recent algorithm changes. Merge the results into one comparison table and a short guide to which platform fits which marketing goal.</source>
        <translation>/dag 并行分析全球主要社交媒体平台——为Facebook、Instagram、TikTok、YouTube、X和LinkedIn各建一个独立的研究任务——涵盖月活跃用户数、核心受众、表现最好的内容形式、广告选项以及近期的算法变化。把结果汇总成一张对比表，并附一份简短指南，说明哪个平台适合哪种营销目标。</translation>
    </message>
    <message id="PromptPool.Swarm.DocumentMultiReview.Title">
        <source>Review a sample product brief as a developer, a marketer, and a finance person</source>
        <translation>分别以开发、营销和财务的视角审阅一份示例产品简报</translation>
    </message>
    <message id="PromptPool.Swarm.DocumentMultiReview.Prompt">
        <source>/dag Review this sample product brief from 3 perspectives in parallel, one independent reviewer each — A smart water bottle that tracks intake and reminds users to drink, priced at ¥6,800, launching online in Japan next spring with an influencer-led campaign — (1) a developer on technical feasibility, scope, and hidden complexity, (2) a marketer on positioning, audience, and the launch plan, (3) a finance person on pricing, margins, and budget risk. Each reviewer writes its own section with its top 3 issues and one concrete suggestion per issue.</source>
        <translation>/dag 从3个视角并行审阅这份示例产品简报，每个视角由一位独立的评审负责——一款能记录饮水量并提醒用户喝水的智能水杯，售价6,800日元，明年春季在日本线上发售，以网红营销为主推广——(1) 开发人员：技术可行性、范围和潜在的复杂度，(2) 营销人员：定位、目标受众和上市计划，(3) 财务人员：定价、利润率和预算风险。每位评审各写一节，列出最主要的3个问题，并为每个问题给出一条具体建议。</translation>
    </message>
    <message id="PromptPool.Swarm.CompetitorParallel.Title">
        <source>Compare Shopify, BigCommerce &amp; WooCommerce in parallel (one table)</source>
        <translation>并行对比Shopify、BigCommerce和WooCommerce（汇成一张表）</translation>
    </message>
    <message id="PromptPool.Swarm.CompetitorParallel.Prompt">
        <source>/dag Research Shopify, BigCommerce, and WooCommerce in parallel - one independent research task per platform - across positioning, pricing, key differentiators, and one notable recent move. Merge everything into a clean comparison table with a short 'what this means for an EC team' paragraph.</source>
        <translation>/dag 并行研究Shopify、BigCommerce和WooCommerce（每个平台一个独立的研究任务），涵盖定位、价格、核心差异点以及一项值得关注的近期动作。把所有内容汇总成一张清晰的对比表，并附一段简短的“这对电商团队意味着什么”。</translation>
    </message>
    <message id="PromptPool.ComputerControl.Calculator.Title">
        <source>Open Calculator and solve a quick calculation</source>
        <translation>打开计算器，完成一个简单计算</translation>
    </message>
    <message id="PromptPool.ComputerControl.Calculator.Prompt">
        <source>Open Calculator, calculate (27 × 14) + 86, and leave the final result visible.</source>
        <translation>打开计算器，计算 (27 × 14) + 86，并让最终结果保持显示。</translation>
    </message>
    <message id="PromptPool.ComputerControl.ScreenshotAttention.Title">
        <source>Take a screenshot of my screen and tell me what needs my attention</source>
        <translation>截取我的屏幕，告诉我哪些事需要我处理</translation>
    </message>
    <message id="PromptPool.ComputerControl.ScreenshotAttention.Prompt">
        <source>Take a screenshot of my screen and look at everything that is open. Tell me what needs my attention right now — unread messages, notifications, errors, deadlines, or anything waiting on me — as a short list ordered by urgency, with one suggested next step for each.</source>
        <translation>截取我的屏幕，查看所有打开的内容。告诉我现在需要我处理的事情——未读消息、通知、错误、截止日期，或任何在等我处理的事——按紧急程度排成一个简短的列表，并为每一项建议一个下一步。</translation>
    </message>
    <message id="PromptPool.ComputerControl.CalendarFocusBlocks.Title">
        <source>Open Calendar, check this week's schedule, and suggest where to add focus blocks</source>
        <translation>打开日历查看本周日程，建议在哪里安排专注时段</translation>
    </message>
    <message id="PromptPool.ComputerControl.CalendarFocusBlocks.Prompt">
        <source>Open Calendar and look at my schedule for this week. Find the free stretches of at least 90 minutes between meetings and suggest where to add up to 5 focus blocks, mornings first. List each suggested block with its day and time, and point out any day that is too packed to fit one.</source>
        <translation>打开日历查看我本周的日程。找出会议之间至少90分钟的空闲时段，优先上午，建议最多5个专注时段的位置。列出每个建议时段的日期和时间，并指出哪天安排得太满、放不下专注时段。</translation>
    </message>
    <message id="PromptPool.LocalFiles.Dadeziz.Title">
        <source>What's on my Desktop?</source>
        <translation>我的桌面上有什么？</translation>
    </message>
    <message id="PromptPool.LocalFiles.Dadeziz.Prompt">
        <source>Look through my `~/Desktop` folder and tell me what's in it: the main subfolders and what each one seems to be for, the 10 most recently changed files, and anything that looks unfinished or out of place. Keep it to a short overview I can scan in a minute.</source>
        <translation>查看我的 `~/Desktop` 文件夹，告诉我里面有什么：主要的子文件夹以及各自的大致用途、最近修改过的10个文件，以及看起来没完成或放错位置的东西。整理成一份一分钟就能看完的简短概览。</translation>
    </message>
    <message id="PromptPool.LocalFiles.Downloads.Title">
        <source>Organize my Downloads folder by file type</source>
        <translation>按文件类型整理我的下载文件夹</translation>
    </message>
    <message id="PromptPool.LocalFiles.Downloads.Prompt">
        <source>Organize my `~/Downloads` folder by file type: create subfolders such as Documents, Images, Videos, Audio, Archives, Installers, and Other, and move each file into the matching one. Before moving anything, show me the plan with the number of files per folder, and list any duplicates you find instead of deleting them.</source>
        <translation>按文件类型整理我的 `~/Downloads` 文件夹：创建文档、图片、视频、音频、压缩包、安装包和其他等子文件夹，并把每个文件移到对应的文件夹中。移动之前，先给我看整理方案，包括每个文件夹的文件数量；发现重复文件时请列出来，不要删除。</translation>
    </message>
    <message id="PromptPool.LocalFiles.LargestFiles.Title">
        <source>Find the largest files taking up space on this computer</source>
        <translation>找出这台电脑上占用空间最多的大文件</translation>
    </message>
    <message id="PromptPool.LocalFiles.LargestFiles.Prompt">
        <source>Find the largest files on this computer — check my home directory, Downloads, Desktop, and Documents folders. List the top 10 by size and flag anything that looks safe to delete or archive.</source>
        <translation>找出这台电脑上最大的文件——检查我的主目录、下载、桌面和文档文件夹。按大小列出前10个，并标出看起来可以放心删除或归档的文件。</translation>
    </message>
    <message id="PromptPool.LocalFiles.RecentWork.Title">
        <source>Show me what I worked on most recently</source>
        <translation>看看我最近在忙什么</translation>
    </message>
    <message id="PromptPool.LocalFiles.RecentWork.Prompt">
        <source>Find the files I created or changed in the last 7 days across my home directory, Documents, Downloads, and Desktop folders, skipping hidden and system folders. Group them by project or folder, list the 15 most recent with their times, and give me a one-line summary of what I seem to have been working on.</source>
        <translation>在我的主目录、文档、下载和桌面文件夹中，找出过去7天内我创建或修改过的文件（跳过隐藏文件夹和系统文件夹）。按项目或文件夹分组，列出最近的15个文件及其时间，并用一句话总结我最近似乎在忙什么。</translation>
    </message>
    <message id="PromptPool.LocalFiles.Trash.Title">
        <source>What's in my Trash, and how much space is it taking?</source>
        <translation>我的回收站里有什么，占了多少空间？</translation>
    </message>
    <message id="PromptPool.LocalFiles.Trash.Prompt">
        <source>Look in my Trash (`~/.local/share/Trash`) and tell me how much space it takes up in total. List the 10 largest items with their sizes and when they were deleted, and point out anything that looks like it was deleted by mistake. Don't empty it — just report.</source>
        <translation>查看我的回收站（`~/.local/share/Trash`），告诉我它一共占用了多少空间。列出最大的10个项目及其大小和删除时间，并指出看起来像是误删的内容。不要清空回收站，只需汇报。</translation>
    </message>
    <message id="PromptPool.LocalFiles.OldApps.Title">
        <source>Which apps haven't I opened in months?</source>
        <translation>哪些应用我已经几个月没打开了？</translation>
    </message>
    <message id="PromptPool.LocalFiles.OldApps.Prompt">
        <source>Look at the applications installed on this computer and find the ones I haven't opened in the last 3 months. List them with their size and, where you can tell, when they were last used, and mark the ones that look safe to uninstall. Don't remove anything — just report.</source>
        <translation>查看这台电脑上安装的应用程序，找出过去3个月内我没有打开过的。列出它们的大小，以及能确定的最后使用时间，并标出看起来可以放心卸载的应用。不要删除任何东西，只需汇报。</translation>
    </message>
    <message id="ScheduleExample.0">
        <source>Summarize the news and send it to me every morning at 8am</source>
        <translation>每天早上8点汇总新闻并发给我</translation>
    </message>
    <message id="ScheduleExample.1">
        <source>Create a performance report every Monday</source>
        <translation>每周一生成一份业绩报告</translation>
    </message>
    <message id="ScheduleExample.2">
        <source>Draft social media posts every day at 6pm</source>
        <translation>每天下午6点起草社交媒体帖子</translation>
    </message>
    <message id="Capability.Preparation.Title">
        <source>Prepare skills for this task</source>
        <translation>为此任务准备技能</translation>
    </message>
    <message id="Capability.Preparation.Subtitle">
        <source>The agent needs these skills to continue. Install them and it picks up where it left off.</source>
        <translation>智能体需要这些技能才能继续。安装后，它会从中断处接着进行。</translation>
    </message>
    <message id="Capability.Preparation.Failed">
        <source>The skills could not be installed. Try again, or skip them for now.</source>
        <translation>技能安装失败。请重试，或暂时跳过。</translation>
    </message>
    <message id="Capability.Preparation.DismissFailed">
        <source>The recommendation could not be dismissed. Try again.</source>
        <translation>无法忽略此推荐，请重试。</translation>
    </message>
    <message id="Capability.Preparation.InstallAndContinue">
        <source>Install and continue</source>
        <translation>安装并继续</translation>
    </message>
    <message id="Capability.Preparation.Installing">
        <source>Installing skills…</source>
        <translation>正在安装技能…</translation>
    </message>
    <message id="Capability.Preparation.Dismissing">
        <source>Dismissing…</source>
        <translation>正在忽略…</translation>
    </message>
    <message id="Capability.Preparation.SourceLine">
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="Later">
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message id="Official">
        <source>Official</source>
        <translation>官方</translation>
    </message>
    <message id="Skills.Save.SavedFormat">
        <source>Saved skill “%1”</source>
        <translation>已保存技能“%1”</translation>
    </message>
    <message id="Skills.Save.Error.MalformedExisting">
        <source>The installed skill with this name is damaged and cannot be updated.</source>
        <translation>同名的已安装技能已损坏，无法更新。</translation>
    </message>
    <message id="Skills.Save.Error.Builtin">
        <source>Built-in skills cannot be changed.</source>
        <translation>内置技能无法更改。</translation>
    </message>
    <message id="Skills.Save.Error.Failed">
        <source>Couldn't save the skill: %1</source>
        <translation>无法保存技能：%1</translation>
    </message>
    <message id="Skills.Secrets.SavedFormat">
        <source>Saved the secrets of “%1”</source>
        <translation>已保存“%1”的密钥</translation>
    </message>
    <message id="Skills.Secrets.SaveFailedFormat">
        <source>Couldn't save the secrets of “%1”: %2</source>
        <translation>无法保存“%1”的密钥：%2</translation>
    </message>
    <message id="Skills.Upload.Error.TooLarge">
        <source>The ZIP file is larger than 50 MB.</source>
        <translation>ZIP 文件超过 50 MB。</translation>
    </message>
    <message id="Skills.Upload.Error.InvalidFormat">
        <source>This ZIP file is not a valid skill.</source>
        <translation>此 ZIP 文件不是有效的技能。</translation>
    </message>
    <message id="Skills.Upload.Error.Builtin">
        <source>A built-in skill has this name and cannot be replaced.</source>
        <translation>同名的内置技能无法替换。</translation>
    </message>
    <message id="Skills.Upload.Error.Failed">
        <source>The skill could not be uploaded.</source>
        <translation>无法上传技能。</translation>
    </message>
    <message id="Skills.Upload.InstalledFormat">
        <source>Installed skill “%1”</source>
        <translation>已安装技能“%1”</translation>
    </message>
    <message id="Skills.Toast.Error.InvalidName">
        <source>This skill name is not valid.</source>
        <translation>此技能名称无效。</translation>
    </message>
    <message id="Skills.Toast.Error.SecurityBlocked">
        <source>The security scan blocked this skill.</source>
        <translation>安全扫描已阻止此技能。</translation>
    </message>
    <message id="Skills.Toast.Error.NotInCatalog">
        <source>This skill is no longer in the catalogue.</source>
        <translation>此技能已不在目录中。</translation>
    </message>
    <message id="Skills.Toast.Error.Malformed">
        <source>This skill's package is damaged.</source>
        <translation>此技能的安装包已损坏。</translation>
    </message>
    <message id="Skills.Toast.Error.InternalError">
        <source>The engine ran into an error while installing.</source>
        <translation>安装时引擎出错。</translation>
    </message>
    <message id="Skills.Toast.Error.UpstreamFailure">
        <source>The skill registry could not be reached.</source>
        <translation>无法连接技能仓库。</translation>
    </message>
    <message id="Skills.Toast.Error.RegistryOffline">
        <source>The skill registry is offline. Try again later.</source>
        <translation>技能仓库已离线，请稍后再试。</translation>
    </message>
    <message id="Skills.New.SwitchTemplate.Title">
        <source>Replace what you entered?</source>
        <translation>替换已输入的内容？</translation>
    </message>
    <message id="Skills.New.SwitchTemplate.Message">
        <source>Switching the starting point replaces the name, description and prompt you entered.</source>
        <translation>切换起点会替换您输入的名称、描述和提示词。</translation>
    </message>
    <message id="Skills.New.SwitchTemplate.Confirm">
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message id="Skills.Upload.Conflict.Title">
        <source>A skill with this name exists</source>
        <translation>已有同名技能</translation>
    </message>
    <message id="Skills.Upload.Conflict.Message">
        <source>A skill named “%1” is already installed. Overwrite it, or compare the two versions?</source>
        <translation>名为“%1”的技能已安装。要覆盖它，还是比较两个版本？</translation>
    </message>
    <message id="Skills.Upload.Conflict.Overwrite">
        <source>Overwrite</source>
        <translation>覆盖</translation>
    </message>
    <message id="Skills.Upload.Conflict.Compare">
        <source>Compare</source>
        <translation>比较</translation>
    </message>
    <message id="Skills.Upload.Conflict.Cancel">
        <source>Keep the installed one</source>
        <translation>保留已安装的</translation>
    </message>
    <message id="New Skill">
        <source>New Skill</source>
        <translation>新建技能</translation>
    </message>
    <message id="Pick a starting point — you can customize everything later.">
        <source>Pick a starting point — you can customize everything later.</source>
        <translation>选择一个起点——之后可以自定义所有内容。</translation>
    </message>
    <message id="Start from scratch">
        <source>Start from scratch</source>
        <translation>从头开始</translation>
    </message>
    <message id="Drag &amp; drop a ZIP file, or click to browse">
        <source>Drag &amp; drop a ZIP file, or click to browse</source>
        <translation>拖放 ZIP 文件，或点击浏览</translation>
    </message>
    <message id="No consecutive hyphens allowed">
        <source>No consecutive hyphens allowed</source>
        <translation>不允许连续的连字符</translation>
    </message>
    <message id="Lowercase letters, numbers, and hyphens only (cannot end with hyphen)">
        <source>Lowercase letters, numbers, and hyphens only (cannot end with hyphen)</source>
        <translation>仅限小写字母、数字和连字符（不能以连字符结尾）</translation>
    </message>
    <message id="Skills.Editor.Name">
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message id="e.g. my-workflow">
        <source>e.g. my-workflow</source>
        <translation>例如：my-workflow</translation>
    </message>
    <message id="Skills.Editor.Description">
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message id="One-line summary of what this skill does">
        <source>One-line summary of what this skill does</source>
        <translation>用一句话概括这个技能的作用</translation>
    </message>
    <message id="Skills.Editor.Prompt">
        <source>Prompt</source>
        <translation>提示词</translation>
    </message>
    <message id="Skills.Editor.Back">
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message id="Skills.Editor.EditTitleFormat">
        <source>Edit %1</source>
        <translation>编辑 %1</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="Session.Share.Action.Close">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="Conversation.Reply.ComposerPlaceholder">
        <source>Add more context, or just send…</source>
        <translation>补充更多背景，或直接发送…</translation>
    </message>
    <message id="Add direction…">
        <source>Add direction…</source>
        <translation>补充指示…</translation>
    </message>
    <message id="Recalling episodic memory">
        <source>Recalling episodic memory</source>
        <translation>正在回忆情景记忆</translation>
    </message>
    <message id="running…">
        <source>running…</source>
        <translation>运行中…</translation>
    </message>
    <message id="denied">
        <source>denied</source>
        <translation>已拒绝</translation>
    </message>
    <message id="%lld/%lld tasks">
        <source>%lld/%lld tasks</source>
        <translation>%lld/%lld 个任务</translation>
    </message>
    <message id="Still thinking… (%llds idle)">
        <source>Still thinking… (%llds idle)</source>
        <translation>仍在思考…（已空闲 %lld 秒）</translation>
    </message>
    <message id="Retrying… (attempt %lld)">
        <source>Retrying… (attempt %lld)</source>
        <translation>正在重试…（第 %lld 次）</translation>
    </message>
    <message id="Agent stalled — tap Stop if needed">
        <source>Agent stalled — tap Stop if needed</source>
        <translation>智能体停滞 — 如有需要请点击停止</translation>
    </message>
    <message id="Tidying context…">
        <source>Tidying context…</source>
        <translation>正在整理上下文…</translation>
    </message>
    <message id="Conversation.Branch.Toast">
        <source>New chat created with context</source>
        <translation>已创建包含上下文的新对话</translation>
    </message>
    <message id="Choose a project folder for this session">
        <source>Choose a project folder for this session</source>
        <translation>为此会话选择项目文件夹</translation>
    </message>
    <message id="Select">
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message id="Composer.ProjectFolder.SetDefaultFolderMissing">
        <source>This folder no longer exists, so it can&apos;t be the agent&apos;s default.</source>
        <translation>此文件夹已不存在，无法设为智能体的默认文件夹。</translation>
    </message>
    <message id="Composer.ProjectFolder.SetDefaultFailed">
        <source>Couldn&apos;t save this folder as the agent&apos;s default.</source>
        <translation>无法将此文件夹保存为智能体的默认文件夹。</translation>
    </message>
    <message id="Project folder switched to %1">
        <source>Project folder switched to %1</source>
        <translation>项目文件夹已切换到 %1</translation>
    </message>
    <message id="Resources.Toast.ImageCopied">
        <source>Image copied</source>
        <translation>已复制图片</translation>
    </message>
    <message id="Resources.Toast.URLCopied">
        <source>Link copied</source>
        <translation>已复制链接</translation>
    </message>
    <message id="TaskStatus.NeedsApproval">
        <source>Needs approval</source>
        <translation>待批准</translation>
    </message>
    <message id="TaskStatus.NeedsInput">
        <source>Needs input</source>
        <translation>待输入</translation>
    </message>
    <message id="TaskStatus.Failed">
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message id="TaskStatus.Running">
        <source>Running</source>
        <translation>运行中</translation>
    </message>
    <message id="TaskStatus.Queued">
        <source>Queued</source>
        <translation>排队中</translation>
    </message>
    <message id="TaskStatus.ReadyForReview">
        <source>Ready for review</source>
        <translation>待审阅</translation>
    </message>
    <message id="TaskStatus.Scheduled">
        <source>Scheduled</source>
        <translation>已计划</translation>
    </message>
    <message id="TaskStatus.Completed">
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message id="%@ wants to run:">
        <source>%@ wants to run:</source>
        <translation>%@ 想要运行：</translation>
    </message>
    <message id="Allow Once">
        <source>Allow Once</source>
        <translation>仅允许一次</translation>
    </message>
    <message id="Always Allow">
        <source>Always Allow</source>
        <translation>始终允许</translation>
    </message>
    <message id="Deny">
        <source>Deny</source>
        <translation>拒绝</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="Always Allow &amp; Continue">
        <source>Always Allow &amp; Continue</source>
        <translation>始终允许并继续</translation>
    </message>
    <message id="Allow Vantor to use apps on this computer?">
        <source>Allow Vantor to use apps on this computer?</source>
        <translation>允许 Vantor 使用此电脑上的应用吗？</translation>
    </message>
    <message id="This applies to all agents and automated tasks. Protected apps remain blocked, and consequential actions still require confirmation.">
        <source>This applies to all agents and automated tasks. Protected apps remain blocked, and consequential actions still require confirmation.</source>
        <translation>这适用于所有智能体和自动任务。受保护的应用仍会被阻止，重要操作仍需确认。</translation>
    </message>
    <message id="· %@">
        <source>· %1</source>
        <translation>· %1</translation>
    </message>
    <message id="Connecting to server…">
        <source>Connecting to server…</source>
        <translation>正在连接服务器…</translation>
    </message>
    <message id="Cannot connect to server">
        <source>Cannot connect to server</source>
        <translation>无法连接到服务器</translation>
    </message>
    <message id="Check your endpoint URL and API key, or verify the server is reachable.">
        <source>Check your endpoint URL and API key, or verify the server is reachable.</source>
        <translation>请检查端点 URL 和 API 密钥，或确认服务器可以访问。</translation>
    </message>
    <message id="Reconfig">
        <source>Reconfig</source>
        <translation>重新配置</translation>
    </message>
    <message id="App.Sheet.Continue">
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message id="App.Sheet.Skip">
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message id="App.SetupSheet.Title">
        <source>Server setup</source>
        <translation>服务器设置</translation>
    </message>
    <message id="App.SetupSheet.Message">
        <source>Setting the server's address and API key here is not available yet. Continue restarts the engine with its current settings.</source>
        <translation>此处暂不能设置服务器地址和 API 密钥。点击“继续”将以当前设置重新启动引擎。</translation>
    </message>
    <message id="App.PermissionsSheet.Title">
        <source>Permissions</source>
        <translation>权限</translation>
    </message>
    <message id="App.PermissionsSheet.Message">
        <source>Checking the permissions the agents need is not available yet.</source>
        <translation>暂不能检查智能体所需的权限。</translation>
    </message>
    <message id="App.BrowserSetupSheet.Title">
        <source>Browser automation</source>
        <translation>浏览器自动化</translation>
    </message>
    <message id="App.BrowserSetupSheet.Message">
        <source>Setting up browser automation is not available yet.</source>
        <translation>暂不能设置浏览器自动化。</translation>
    </message>
    <message id="App.SignIn.Required">
        <source>Sign in to continue.</source>
        <translation>请登录以继续。</translation>
    </message>
    <message id="App.WhatsNewSheet.Title">
        <source>What's new</source>
        <translation>新功能</translation>
    </message>
    <message id="App.WhatsNewSheet.Message">
        <source>The notes of this release.</source>
        <translation>本版本的更新说明。</translation>
    </message>
    <message id="Hide Browser">
        <source>Hide Browser</source>
        <translation>隐藏浏览器</translation>
    </message>
    <message id="Show Browser">
        <source>Show Browser</source>
        <translation>显示浏览器</translation>
    </message>
    <message id="WorkPlan.Title">
        <source>Work plan</source>
        <translation>工作计划</translation>
    </message>
    <message id="WorkPlan.Accessibility.ToggleHint">
        <source>Shows or hides the steps of the plan</source>
        <translation>显示或隐藏计划的步骤</translation>
    </message>
    <message id="WorkPlan.Accessibility.Summary">
        <source>Work plan, %1 of %2 steps complete</source>
        <translation>工作计划，已完成 %1/%2 步</translation>
    </message>
    <message id="WorkPlan.Status.Completed">
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message id="WorkPlan.Status.InProgress">
        <source>In progress</source>
        <translation>进行中</translation>
    </message>
    <message id="WorkPlan.Status.Pending">
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message id="Scroll to bottom">
        <source>Scroll to bottom</source>
        <translation>滚动到底部</translation>
    </message>
    <message id="Resets %1">
        <source>Resets %1</source>
        <translation>%1重置</translation>
    </message>
    <message id="View Plans">
        <source>View Plans</source>
        <translation>查看套餐</translation>
    </message>
    <message id="Credit balance exhausted">
        <source>Credit balance exhausted</source>
        <translation>积分余额已用完</translation>
    </message>
    <message id="Purchase credits to continue.">
        <source>Purchase credits to continue.</source>
        <translation>请购买积分以继续。</translation>
    </message>
    <message id="Buy Credits">
        <source>Buy Credits</source>
        <translation>购买积分</translation>
    </message>
    <message id="Chat.Banner.Dismiss">
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
    <message id="%lld/%lld">
        <source>%lld/%lld</source>
        <translation>%lld/%lld</translation>
    </message>
    <message id="Chat.Search.Previous">
        <source>Previous match</source>
        <translation>上一个匹配</translation>
    </message>
    <message id="Chat.Search.Next">
        <source>Next match</source>
        <translation>下一个匹配</translation>
    </message>
    <message id="Chat.Search.Dismiss">
        <source>End search</source>
        <translation>结束搜索</translation>
    </message>
    <message id="Configure this agent">
        <source>Configure this agent</source>
        <translation>配置此智能体</translation>
    </message>
    <message id="Session.Share.Button">
        <source>Share</source>
        <translation>分享</translation>
    </message>
    <message id="TaskInspector.Title">
        <source>Task Inspector</source>
        <translation>任务检查器</translation>
    </message>
    <message id="TaskInspector.Toolbar.Toggle.Help">
        <source>Show or hide the task inspector (Ctrl+Shift+R)</source>
        <translation>显示或隐藏任务检查器 (Ctrl+Shift+R)</translation>
    </message>
    <message id="menubar.home">
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message id="menubar.voice.start">
        <source>Start Voice Call</source>
        <translation>开始语音通话</translation>
    </message>
    <message id="menubar.voice.stop">
        <source>End Voice Call</source>
        <translation>结束语音通话</translation>
    </message>
    <message id="menubar.voice.oncall">
        <source>On call</source>
        <translation>通话中</translation>
    </message>
    <message id="meeting.menubar.start">
        <source>Record Meeting</source>
        <translation>录制会议</translation>
    </message>
    <message id="meeting.menubar.stop">
        <source>Stop Recording</source>
        <translation>停止录制</translation>
    </message>
    <message id="meeting.menubar.finalizing">
        <source>Finishing Recording…</source>
        <translation>正在完成录制…</translation>
    </message>
    <message id="meeting.menubar.unavailable.capture">
        <source>Meeting Recording Unavailable</source>
        <translation>会议录制不可用</translation>
    </message>
    <message id="settings.island.show">
        <source>Show Island</source>
        <translation>显示灵动岛</translation>
    </message>
    <message id="settings.island.display">
        <source>Island display</source>
        <translation>灵动岛显示器</translation>
    </message>
    <message id="settings.island.display.auto">
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message id="settings.island.sounds">
        <source>Island sounds</source>
        <translation>灵动岛声音</translation>
    </message>
    <message id="settings.island.hideCompletionNotifications">
        <source>Hide completion notifications while the island is shown</source>
        <translation>显示灵动岛时隐藏完成通知</translation>
    </message>
    <message id="Quick panel hotkey:">
        <source>Quick panel hotkey:</source>
        <translation>快捷面板快捷键：</translation>
    </message>
    <message id="Restart to update">
        <source>Restart to update</source>
        <translation>重新启动以更新</translation>
    </message>
    <message id="Vantor Engine is running">
        <source>Vantor Engine is running</source>
        <translation>Vantor Engine 正在运行</translation>
    </message>
    <message id="Vantor Engine starting…">
        <source>Vantor Engine starting…</source>
        <translation>Vantor Engine 正在启动…</translation>
    </message>
    <message id="menubar.version">
        <source>v%1</source>
        <translation>v%1</translation>
    </message>
    <message id="Sessions.DraftTag">
        <source>Draft</source>
        <translation>草稿</translation>
    </message>
    <message id="Sessions.ScheduledTag">
        <source>Scheduled</source>
        <translation>定时</translation>
    </message>
    <message id="Sessions.Pin">
        <source>Pin</source>
        <translation>置顶</translation>
    </message>
    <message id="Sessions.Unpin">
        <source>Unpin</source>
        <translation>取消置顶</translation>
    </message>
    <message id="Sessions.Favorite">
        <source>Favorite</source>
        <translation>收藏</translation>
    </message>
    <message id="Sessions.Unfavorite">
        <source>Remove from Favorites</source>
        <translation>取消收藏</translation>
    </message>
    <message id="Sessions.Rename">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="Sessions.Delete">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="Projects.Session.Move">
        <source>Move to Project…</source>
        <translation>移至项目…</translation>
    </message>
    <message id="Sidebar.Project.Pin">
        <source>Pin Folder</source>
        <translation>置顶文件夹</translation>
    </message>
    <message id="Sidebar.Project.Unpin">
        <source>Unpin Folder</source>
        <translation>取消置顶文件夹</translation>
    </message>
    <message id="Sidebar.Project.NewSession">
        <source>New Session Here</source>
        <translation>在此新建会话</translation>
    </message>
    <message id="Sidebar.Project.ShowInFinder">
        <source>Show in File Manager</source>
        <translation>在文件管理器中显示</translation>
    </message>
    <message id="Sidebar.QuickSwitch.Badge.%lld">
        <source>Quick switch %lld</source>
        <translation>快速切换 %lld</translation>
    </message>
    <message id="Home.Title">
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message id="MemoryAtlas.Title">
        <source>Memory Atlas</source>
        <translation>记忆图谱</translation>
    </message>
    <message id="Projects.Title">
        <source>Projects</source>
        <translation>项目</translation>
    </message>
    <message id="CommandPalette.NewTask.Subtitle">
        <source>Start a new task with an agent</source>
        <translation>与智能体开始新任务</translation>
    </message>
    <message id="CommandPalette.Home.Subtitle">
        <source>Go to the home page</source>
        <translation>前往首页</translation>
    </message>
    <message id="CommandPalette.Tasks.Subtitle">
        <source>Show your tasks</source>
        <translation>查看你的任务</translation>
    </message>
    <message id="CommandPalette.Schedules.Subtitle">
        <source>Manage scheduled tasks</source>
        <translation>管理计划任务</translation>
    </message>
    <message id="CommandPalette.Projects.Subtitle">
        <source>Browse your projects</source>
        <translation>浏览你的项目</translation>
    </message>
    <message id="CommandPalette.Artifacts.Subtitle">
        <source>Files your agents published</source>
        <translation>智能体发布的文件</translation>
    </message>
    <message id="CommandPalette.MemoryAtlas.Subtitle">
        <source>Explore what your agents remember</source>
        <translation>探索智能体记住的内容</translation>
    </message>
    <message id="CommandPalette.Customize.Subtitle">
        <source>Agents, skills and connectors</source>
        <translation>智能体、技能和连接器</translation>
    </message>
    <message id="CommandPalette.Settings.Subtitle">
        <source>Open the settings</source>
        <translation>打开设置</translation>
    </message>
    <message id="CommandPalette.SearchTasks.Format">
        <source>Search tasks for “%1”</source>
        <translation>搜索包含“%1”的任务</translation>
    </message>
    <message id="CommandPalette.SearchTasks.Subtitle">
        <source>Find tasks whose messages contain this text</source>
        <translation>查找消息中包含此文本的任务</translation>
    </message>
    <message id="Shell.MeetingLink.Title">
        <source>Start a meeting recording?</source>
        <translation>开始会议录音？</translation>
    </message>
    <message id="Shell.MeetingLink.Message">
        <source>A link asked to start recording a meeting.</source>
        <translation>一个链接请求开始录制会议。</translation>
    </message>
    <message id="Meetings">
        <source>Meetings</source>
        <translation>会议</translation>
    </message>
    <message id="Customize">
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message id="Agents">
        <source>Agents</source>
        <translation>智能体</translation>
    </message>
    <message id="Artifacts">
        <source>Artifacts</source>
        <translation>成果文件</translation>
    </message>
    <message id="Skills">
        <source>Skills</source>
        <translation>技能</translation>
    </message>
    <message id="Schedules">
        <source>Schedules</source>
        <translation>计划任务</translation>
    </message>
    <message id="Connectors">
        <source>Connectors</source>
        <translation>连接器</translation>
    </message>
    <message id="Browser">
        <source>Browser</source>
        <translation>浏览器</translation>
    </message>
    <message id="MCP Servers">
        <source>MCP Servers</source>
        <translation>MCP 服务器</translation>
    </message>
    <message id="General">
        <source>General</source>
        <translation>通用</translation>
    </message>
    <message id="Advanced">
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message id="Permissions">
        <source>Permissions</source>
        <translation>权限</translation>
    </message>
    <message id="Plans &amp; Billing">
        <source>Plans &amp; Billing</source>
        <translation>套餐与账单</translation>
    </message>
    <message id="Voice">
        <source>Voice</source>
        <translation>语音</translation>
    </message>
    <message id="Meeting settings">
        <source>Meeting settings</source>
        <translation>会议设置</translation>
    </message>
    <message id="Remote Control">
        <source>Remote Control</source>
        <translation>远程控制</translation>
    </message>
    <message id="Task">
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message id="Search">
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message id="Action">
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message id="Create">
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message id="Start or review meeting notes">
        <source>Start or review meeting notes</source>
        <translation>开始或查看会议记录</translation>
    </message>
    <message id="Search tasks, agents, and actions…">
        <source>Search tasks, agents, and actions…</source>
        <translation>搜索任务、智能体和操作…</translation>
    </message>
    <message id="No results">
        <source>No results</source>
        <translation>无结果</translation>
    </message>
    <message id="Account">
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message id="Sign Out">
        <source>Sign Out</source>
        <translation>退出登录</translation>
    </message>
    <message id="Edit display name">
        <source>Edit display name</source>
        <translation>编辑显示名称</translation>
    </message>
    <message id="Sign out of Vantor Dadeziz?">
        <source>Sign out of Vantor Dadeziz?</source>
        <translation>要退出 Vantor Dadeziz 吗？</translation>
    </message>
    <message id="You will need to sign in again to use the app.">
        <source>You will need to sign in again to use the app.</source>
        <translation>您需要重新登录才能使用此应用。</translation>
    </message>
    <message id="Settings">
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message id="Get Help">
        <source>Get Help</source>
        <translation>获取帮助</translation>
    </message>
    <message id="What's New">
        <source>What's New</source>
        <translation>新功能</translation>
    </message>
    <message id="View plans">
        <source>View plans</source>
        <translation>查看套餐</translation>
    </message>
    <message id="Log out">
        <source>Log out</source>
        <translation>退出登录</translation>
    </message>
    <message id="Unsaved Changes">
        <source>Unsaved Changes</source>
        <translation>未保存的更改</translation>
    </message>
    <message id="You have unsaved changes. Discard them?">
        <source>You have unsaved changes. Discard them?</source>
        <translation>你有未保存的更改。要放弃吗？</translation>
    </message>
    <message id="Discard">
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message id="Start">
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message id="Watching your entire home directory is not recommended">
        <source>Watching your entire home directory is not recommended</source>
        <translation>不建议监视整个主目录</translation>
    </message>
    <message id="Watching the root filesystem is not recommended">
        <source>Watching the root filesystem is not recommended</source>
        <translation>不建议监视根文件系统</translation>
    </message>
    <message id="This folder may contain many projects — point to a specific project instead">
        <source>This folder may contain many projects — point to a specific project instead</source>
        <translation>此文件夹可能包含许多项目，请改为指定某个具体项目</translation>
    </message>
    <message id="Auth.SignIn.Title">
        <source>Sign in</source>
        <translation>登录</translation>
    </message>
    <message id="Auth.SignUp.Email">
        <source>Email</source>
        <translation>电子邮件</translation>
    </message>
    <message id="Auth.SignUp.Password">
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message id="Auth.SignIn.Forgot">
        <source>Forgot password?</source>
        <translation>忘记密码？</translation>
    </message>
    <message id="Auth.SignIn.CapsLockOn">
        <source>Caps Lock is on</source>
        <translation>大写锁定已开启</translation>
    </message>
    <message id="Auth.SignIn.Error.BadCredentials">
        <source>Incorrect email or password.</source>
        <translation>电子邮件或密码不正确。</translation>
    </message>
    <message id="Auth.SignIn.Submit">
        <source>Sign in</source>
        <translation>登录</translation>
    </message>
    <message id="Auth.SignIn.NoAccount">
        <source>Don't have an account? Sign up</source>
        <translation>还没有账户？注册</translation>
    </message>
    <message id="Auth.SignIn.EmailPlaceholder">
        <source>you@example.com</source>
        <translation>you@example.com</translation>
    </message>
    <message id="Auth.Error.RateLimit">
        <source>Too many attempts. Please wait a moment and try again.</source>
        <translation>尝试次数过多。请稍候再试。</translation>
    </message>
    <message id="Auth.Error.Network">
        <source>Cannot reach the local engine. Check that it is running and try again.</source>
        <translation>无法连接本地引擎。请确认它正在运行后重试。</translation>
    </message>
    <message id="Auth.Error.Server">
        <source>The server had a problem. Please try again later.</source>
        <translation>服务器出现问题。请稍后再试。</translation>
    </message>
    <message id="Auth.Error.KeychainOrBootstrap">
        <source>Your account key could not be stored or prepared. Please try again.</source>
        <translation>无法保存或准备账户密钥。请重试。</translation>
    </message>
    <message id="Auth.Error.Generic">
        <source>Something went wrong. Please try again.</source>
        <translation>出了点问题。请重试。</translation>
    </message>
    <message id="Auth.Forgot.Title">
        <source>Reset your password</source>
        <translation>重置密码</translation>
    </message>
    <message id="Auth.Forgot.Body">
        <source>Enter the email address of your account and we will send you a link to reset your password.</source>
        <translation>输入您账户的电子邮件地址，我们会向您发送重置密码的链接。</translation>
    </message>
    <message id="Auth.Forgot.Submit">
        <source>Send reset link</source>
        <translation>发送重置链接</translation>
    </message>
    <message id="Auth.Back">
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message id="Auth.Loading.SigningIn">
        <source>Signing in…</source>
        <translation>正在登录…</translation>
    </message>
    <message id="Auth.Loading.BootstrappingKey">
        <source>Preparing your account…</source>
        <translation>正在准备您的账户…</translation>
    </message>
    <message id="Vantor Dadeziz">
        <source>Vantor Dadeziz</source>
        <translation>Vantor Dadeziz</translation>
    </message>
    <message id="Auth.Welcome.Subtitle">
        <source>Your agents, on your desktop</source>
        <translation>您桌面上的智能体</translation>
    </message>
    <message id="Auth.Welcome.SignInGoogle">
        <source>Continue with Google</source>
        <translation>使用 Google 继续</translation>
    </message>
    <message id="Auth.Welcome.SignInEmail">
        <source>Sign in with email</source>
        <translation>使用邮箱登录</translation>
    </message>
    <message id="Auth.Welcome.CreateAccount">
        <source>Create an account</source>
        <translation>创建账户</translation>
    </message>
    <message id="Auth.Welcome.TermsOfService">
        <source>By continuing, you agree to the Terms of Service and the Privacy Policy.</source>
        <translation>继续即表示您同意服务条款和隐私政策。</translation>
    </message>
    <message id="Waiting for authentication…">
        <source>Waiting for authentication…</source>
        <translation>正在等待验证…</translation>
    </message>
    <message id="Sign in to get started">
        <source>Sign in to get started</source>
        <translation>登录以开始使用</translation>
    </message>
    <message id="Sign in with Google">
        <source>Sign in with Google</source>
        <translation>使用 Google 登录</translation>
    </message>
    <message id="By signing in, you agree to the Terms of Service">
        <source>By signing in, you agree to the Terms of Service</source>
        <translation>登录即表示您同意服务条款</translation>
    </message>
    <message id="Auth.SignUp.Title">
        <source>Create your account</source>
        <translation>创建您的账户</translation>
    </message>
    <message id="Auth.SignUp.FullName">
        <source>Full name</source>
        <translation>姓名</translation>
    </message>
    <message id="Auth.SignUp.PasswordConfirm">
        <source>Confirm password</source>
        <translation>确认密码</translation>
    </message>
    <message id="Auth.SignUp.ShowPassword">
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
    <message id="Auth.SignUp.HidePassword">
        <source>Hide password</source>
        <translation>隐藏密码</translation>
    </message>
    <message id="Auth.SignUp.Error.WeakPassword">
        <source>This password is too weak.</source>
        <translation>此密码强度太弱。</translation>
    </message>
    <message id="Auth.SignUp.PasswordMismatch">
        <source>The passwords do not match.</source>
        <translation>两次输入的密码不一致。</translation>
    </message>
    <message id="Auth.SignUp.Submit">
        <source>Create account</source>
        <translation>创建账户</translation>
    </message>
    <message id="Auth.SignIn.NoAccount.HaveAccount">
        <source>Already have an account? Sign in</source>
        <translation>已有账户？登录</translation>
    </message>
    <message id="Auth.SignUp.Error.EmailTaken">
        <source>This email is already registered.</source>
        <translation>此邮箱已注册。</translation>
    </message>
    <message id="Auth.SignUp.GoToSignIn">
        <source>Sign in instead</source>
        <translation>改为登录</translation>
    </message>
    <message id="Auth.SignUp.Error.InvalidEmail">
        <source>Enter a valid email address.</source>
        <translation>请输入有效的邮箱地址。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.Hint">
        <source>At least 8 characters, with a letter and a number or symbol.</source>
        <translation>至少 8 个字符，包含字母以及数字或符号。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.TooShort">
        <source>Too short: use at least 8 characters.</source>
        <translation>太短：至少使用 8 个字符。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.MissingLetter">
        <source>Add at least one letter.</source>
        <translation>请至少包含一个字母。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.MissingDigit">
        <source>Add a number or a symbol.</source>
        <translation>请添加数字或符号。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.OK">
        <source>Good password.</source>
        <translation>密码可用。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.Strong">
        <source>Strong password.</source>
        <translation>强密码。</translation>
    </message>
    <message id="Auth.CheckEmail.Verify.Title">
        <source>Check your email</source>
        <translation>请查收邮件</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Title">
        <source>Check your email</source>
        <translation>请查收邮件</translation>
    </message>
    <message id="Auth.CheckEmail.Verify.Body">
        <source>We sent a confirmation link to %1. Open it to activate your account.</source>
        <translation>我们已向 %1 发送确认链接。请打开链接以激活您的账户。</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Body">
        <source>We sent a password reset link to %1. Follow it to choose a new password.</source>
        <translation>我们已向 %1 发送密码重置链接。请按链接设置新密码。</translation>
    </message>
    <message id="Auth.CheckEmail.Verify.Expiry">
        <source>The link expires in 24 hours.</source>
        <translation>链接将在 24 小时后失效。</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Expiry">
        <source>The link expires in 1 hour.</source>
        <translation>链接将在 1 小时后失效。</translation>
    </message>
    <message id="Auth.OpenMailApp">
        <source>Open mail app</source>
        <translation>打开邮件应用</translation>
    </message>
    <message id="Auth.CheckEmail.Resend.Button">
        <source>Resend email</source>
        <translation>重新发送邮件</translation>
    </message>
    <message id="Auth.CheckEmail.Resend.Cooldown">
        <source>Resend in %1 s</source>
        <translation>%1 秒后可重新发送</translation>
    </message>
    <message id="Auth.CheckEmail.Resend.Toast">
        <source>Verification email sent again.</source>
        <translation>已重新发送验证邮件。</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Continue">
        <source>Continue to sign in</source>
        <translation>前往登录</translation>
    </message>
    <message id="Auth.CheckEmail.VerifiedQuestion">
        <source>Already confirmed?</source>
        <translation>已完成确认？</translation>
    </message>
    <message id="Auth.CheckEmail.ContinueVerify">
        <source>I&apos;ve confirmed, sign in</source>
        <translation>我已确认，去登录</translation>
    </message>
    <message id="Channel.All">
        <source>All channels</source>
        <translation>全部渠道</translation>
    </message>
    <message id="Channel.Favorites">
        <source>Favorites</source>
        <translation>收藏</translation>
    </message>
    <message id="Channel.Scheduled">
        <source>Scheduled</source>
        <translation>定时任务</translation>
    </message>
    <message id="Channel.Direct">
        <source>Direct</source>
        <translation>直接</translation>
    </message>
    <message id="Channel.Other">
        <source>Other channels</source>
        <translation>其他渠道</translation>
    </message>
    <message id="Sessions.PinnedToast">
        <source>Task pinned</source>
        <translation>已置顶任务</translation>
    </message>
    <message id="Sessions.UnpinnedToast">
        <source>Task unpinned</source>
        <translation>已取消置顶任务</translation>
    </message>
    <message id="Sessions.FavoritedToast">
        <source>Added to favorites</source>
        <translation>已添加到收藏</translation>
    </message>
    <message id="Sessions.UnfavoritedToast">
        <source>Removed from favorites</source>
        <translation>已从收藏中移除</translation>
    </message>
    <message id="Delete Task">
        <source>Delete Task</source>
        <translation>删除任务</translation>
    </message>
    <message id="This task and its activity history will be permanently deleted.">
        <source>This task and its activity history will be permanently deleted.</source>
        <translation>此任务及其活动记录将被永久删除。</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="Tasks.Group.Pinned.%lld">
        <source>Pinned (%lld)</source>
        <translation>已置顶 (%lld)</translation>
    </message>
    <message id="Tasks.Group.Active.%lld">
        <source>Active (%lld)</source>
        <translation>进行中 (%lld)</translation>
    </message>
    <message id="Tasks.Group.Recent">
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message id="Sessions.ShowMore">
        <source>Show more</source>
        <translation>显示更多</translation>
    </message>
    <message id="Sessions.LoadingMore">
        <source>Loading…</source>
        <translation>正在加载…</translation>
    </message>
    <message id="Sessions.LoadEarlier">
        <source>Load earlier tasks</source>
        <translation>加载更早的任务</translation>
    </message>
    <message id="Sidebar.MoveSheet.Placeholder">
        <source>Moving “%1” to a project is not available yet.</source>
        <translation>尚不能将“%1”移动到项目。</translation>
    </message>
    <message id="Search tasks">
        <source>Search tasks</source>
        <translation>搜索任务</translation>
    </message>
    <message id="Search Results">
        <source>Search Results</source>
        <translation>搜索结果</translation>
    </message>
    <message id="No results found">
        <source>No results found</source>
        <translation>未找到结果</translation>
    </message>
    <message id="Sidebar.OrganizeAndFilter">
        <source>Organize and filter</source>
        <translation>整理和筛选</translation>
    </message>
    <message id="Sidebar.Organize">
        <source>Organize</source>
        <translation>整理</translation>
    </message>
    <message id="Sidebar.Organize.ByProject">
        <source>By project</source>
        <translation>按项目</translation>
    </message>
    <message id="Sidebar.Organize.ByFolder">
        <source>By folder</source>
        <translation>按文件夹</translation>
    </message>
    <message id="Sidebar.Organize.ByDate">
        <source>By date</source>
        <translation>按日期</translation>
    </message>
    <message id="Sidebar.Organize.SingleList">
        <source>Single list</source>
        <translation>单一列表</translation>
    </message>
    <message id="Sidebar.Filter">
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message id="Sidebar.Filter.Project">
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message id="Sidebar.Filter.AllProjects">
        <source>All projects</source>
        <translation>所有项目</translation>
    </message>
    <message id="Sidebar.Filter.Status">
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message id="Sidebar.Status.All">
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message id="Sidebar.Status.NeedsAttention">
        <source>Needs attention</source>
        <translation>需要关注</translation>
    </message>
    <message id="Sidebar.Status.InProgress">
        <source>In progress</source>
        <translation>进行中</translation>
    </message>
    <message id="Sidebar.Status.Completed">
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message id="Sidebar.Filter.Source">
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message id="Sidebar.Sort">
        <source>Sort</source>
        <translation>排序</translation>
    </message>
    <message id="Sidebar.Sort.Recent">
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message id="Sidebar.ClearFilters">
        <source>Clear filters</source>
        <translation>清除筛选</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.MissingOnSave">
        <source>The default working folder no longer exists. Choose another folder or clear it, then save again.</source>
        <translation>默认工作文件夹已不存在。请选择其他文件夹或将其清除，然后再次保存。</translation>
    </message>
    <message id="ResponseDetail.SaveRejected">
        <source>The engine did not keep the chosen response detail. Update Orlo and restart.</source>
        <translation>引擎未保存所选的回复详细程度。请更新 Orlo 并重新启动。</translation>
    </message>
    <message id="Daemon doesn&apos;t support model tier yet. Update Orlo and restart.">
        <source>Daemon doesn&apos;t support model tier yet. Update Orlo and restart.</source>
        <translation>引擎尚不支持模型档位。请更新 Orlo 并重新启动。</translation>
    </message>
    <message id="Avatar upload needs a cloud connection">
        <source>Avatar upload needs a cloud connection</source>
        <translation>上传头像需要连接云端</translation>
    </message>
    <message id="Failed to write HEARTBEAT.md: ">
        <source>Failed to write HEARTBEAT.md: </source>
        <translation>无法写入 HEARTBEAT.md：</translation>
    </message>
    <message id="All watch paths must be non-empty">
        <source>All watch paths must be non-empty</source>
        <translation>所有监视路径都不能为空</translation>
    </message>
    <message id="Interval is required">
        <source>Interval is required</source>
        <translation>必须填写间隔</translation>
    </message>
    <message id="Format: HH:MM-HH:MM (24h)">
        <source>Format: HH:MM-HH:MM (24h)</source>
        <translation>格式：HH:MM-HH:MM（24 小时制）</translation>
    </message>
    <message id="Sidebar.More">
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message id="Sidebar.More.LockedHelp">
        <source>More stays open while one of its sections is shown</source>
        <translation>显示其中某个栏目时无法收起</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message id="Dashboard.VoicePill.End">
        <source>End call</source>
        <translation>结束通话</translation>
    </message>
    <message id="Dashboard.VoicePill.Ending">
        <source>Ending…</source>
        <translation>正在结束…</translation>
    </message>
    <message id="Dashboard.VoicePill.Connecting">
        <source>Connecting…</source>
        <translation>正在连接…</translation>
    </message>
    <message id="Dashboard.VoicePill.MicOff">
        <source>On call · Mic off</source>
        <translation>通话中 · 麦克风已关闭</translation>
    </message>
    <message id="Dashboard.VoicePill.Listening">
        <source>On call · Listening</source>
        <translation>通话中 · 正在聆听</translation>
    </message>
    <message id="Dashboard.VoicePill.Speaking">
        <source>On call · Responding</source>
        <translation>通话中 · 正在回应</translation>
    </message>
    <message id="Dashboard.VoicePill.Thinking">
        <source>On call · Thinking</source>
        <translation>通话中 · 正在思考</translation>
    </message>
    <message id="zop.micoff.row.oncall">
        <source>Voice call active</source>
        <translation>语音通话进行中</translation>
    </message>
    <message id="zop.micoff.badge">
        <source>Microphone off</source>
        <translation>麦克风已关闭</translation>
    </message>
    <message id="zop.micpause.a11y">
        <source>Microphone paused while Vantor speaks</source>
        <translation>Vantor 说话时麦克风已暂停</translation>
    </message>
    <message id="Voice.CallCTA.Talk">
        <source>Talk to %1</source>
        <translation>与%1通话</translation>
    </message>
    <message id="zop.gesture.doubletap.left">
        <source>Double-tap left Alt</source>
        <translation>双击左 Alt 键</translation>
    </message>
    <message id="zop.gesture.doubletap.right">
        <source>Double-tap right Alt</source>
        <translation>双击右 Alt 键</translation>
    </message>
    <message id="zop.trigger.mode.doubleTapLeft">
        <source>Double-tap Left Alt</source>
        <translation>双击左 Alt 键</translation>
    </message>
    <message id="zop.trigger.mode.doubleTapRight">
        <source>Double-tap Right Alt</source>
        <translation>双击右 Alt 键</translation>
    </message>
    <message id="zop.trigger.mode.custom">
        <source>Custom Shortcut</source>
        <translation>自定义快捷键</translation>
    </message>
    <message id="zop.trigger.mode.off">
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message id="zop.config.apply.restart_failed">
        <source>Vantor voice settings were saved, but the engine could not restart.</source>
        <translation>Vantor 语音设置已保存，但引擎无法重新启动。</translation>
    </message>
    <message id="System">
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message id="Light">
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message id="Dark">
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message id="Appearance">
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message id="App &amp; Interaction">
        <source>App &amp; Interaction</source>
        <translation>应用与交互</translation>
    </message>
    <message id="Theme">
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message id="Color Style">
        <source>Color Style</source>
        <translation>配色风格</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message id="System Default">
        <source>System Default</source>
        <translation>系统默认</translation>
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
        <translation>需要重新启动</translation>
    </message>
    <message id="The app needs to restart for the language change to take effect.">
        <source>The app needs to restart for the language change to take effect.</source>
        <translation>需要重新启动应用才能使语言更改生效。</translation>
    </message>
    <message id="OK">
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message id="Type Shortcut">
        <source>Type Shortcut</source>
        <translation>输入快捷键</translation>
    </message>
    <message id="Record Shortcut">
        <source>Record Shortcut</source>
        <translation>录制快捷键</translation>
    </message>
    <message id="Clear Shortcut">
        <source>Clear Shortcut</source>
        <translation>清除快捷键</translation>
    </message>
    <message id="Enable Episodic Memory">
        <source>Enable Episodic Memory</source>
        <translation>启用情景记忆</translation>
    </message>
    <message id="Vantor will:">
        <source>Vantor will:</source>
        <translation>Vantor 将会：</translation>
    </message>
    <message id="Download a ~440 MB memory engine">
        <source>Download a ~440 MB memory engine</source>
        <translation>下载约 440 MB 的记忆引擎</translation>
    </message>
    <message id="Analyze and remember important facts from your conversation while you sleep">
        <source>Analyze and remember important facts from your conversation while you sleep</source>
        <translation>在你睡觉时分析并记住对话中的重要事实</translation>
    </message>
    <message id="Train your private memory model in the cloud, serve it back on your Mac">
        <source>Train your private memory model in the cloud, serve it back on this computer</source>
        <translation>在云端训练你的私有记忆模型，并在这台电脑上提供服务</translation>
    </message>
    <message id="Training the model doesn&apos;t use any of your tokens">
        <source>Training the model doesn&apos;t use any of your tokens</source>
        <translation>训练模型不会消耗你的任何词元</translation>
    </message>
    <message id="•">
        <source>•</source>
        <translation>•</translation>
    </message>
    <message id="Stored at ~/Library/Application Support/run.morvane.quillmar/. Disable anytime in Settings.">
        <source>Stored at %1. Disable anytime in Settings.</source>
        <translation>存储在 %1。可随时在设置中停用。</translation>
    </message>
    <message id="Enable &amp; Download">
        <source>Enable &amp; Download</source>
        <translation>启用并下载</translation>
    </message>
    <message id="Intelligence">
        <source>Intelligence</source>
        <translation>智能</translation>
    </message>
    <message id="Episodic Memory">
        <source>Episodic Memory</source>
        <translation>情景记忆</translation>
    </message>
    <message id="Every conversation is an episode Vantor learns from. It remembers the people, projects, and decisions that matter to you — and brings that context forward to give you sharper, more personal responses.">
        <source>Every conversation is an episode Vantor learns from. It remembers the people, projects, and decisions that matter to you — and brings that context forward to give you sharper, more personal responses.</source>
        <translation>每一次对话都是 Vantor 学习的一段情景。它会记住对你重要的人、项目和决定，并把这些上下文带到之后的对话中，给你更精准、更个性化的回复。</translation>
    </message>
    <message id="Installation failed: ">
        <source>Installation failed: </source>
        <translation>安装失败：</translation>
    </message>
    <message id="Dismiss">
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
    <message id="Memory engine needs reinstall">
        <source>Memory engine needs reinstall</source>
        <translation>记忆引擎需要重新安装</translation>
    </message>
    <message id="Reinstall">
        <source>Reinstall</source>
        <translation>重新安装</translation>
    </message>
    <message id="Restart engine to apply">
        <source>Restart engine to apply</source>
        <translation>重新启动引擎以应用</translation>
    </message>
    <message id="Restart Engine">
        <source>Restart Engine</source>
        <translation>重新启动引擎</translation>
    </message>
    <message id="Next-Prompt Suggestion">
        <source>Next-Prompt Suggestion</source>
        <translation>下一条提示建议</translation>
    </message>
    <message id="Predicts what you might want to ask next after each reply. Press → or Tab to accept the suggestion.">
        <source>Predicts what you might want to ask next after each reply. Press → or Tab to accept the suggestion.</source>
        <translation>每次回复后预测你接下来可能想问的内容。按 → 或 Tab 键接受建议。</translation>
    </message>
    <message id="Quit and relaunch Vantor Dadeziz to apply this change.">
        <source>Quit and relaunch Vantor Dadeziz to apply this change.</source>
        <translation>退出并重新打开 Vantor Dadeziz 以应用此更改。</translation>
    </message>
    <message id="ClaudeMigrate.Settings.Title">
        <source>Import from Claude Code</source>
        <translation>从 Claude Code 导入</translation>
    </message>
    <message id="ClaudeMigrate.Settings.Detail">
        <source>Bring your Claude Code instructions, skills and MCP servers into Vantor.</source>
        <translation>将你的 Claude Code 指令、技能和 MCP 服务器导入 Vantor。</translation>
    </message>
    <message id="ClaudeMigrate.Settings.Action">
        <source>Import…</source>
        <translation>导入…</translation>
    </message>
    <message id="Prevent computer from sleeping while Vantor is running">
        <source>Prevent computer from sleeping while Vantor is running</source>
        <translation>Vantor 运行时阻止电脑进入睡眠</translation>
    </message>
    <message id="Keeps the system awake so long-running tasks aren&apos;t interrupted. Does not keep the display on; lid-close and manual Sleep still apply.">
        <source>Keeps the system awake so long-running tasks aren&apos;t interrupted. Does not keep the display on; lid-close and manual Sleep still apply.</source>
        <translation>保持系统唤醒，避免长时间任务被中断。不会让显示器保持常亮；合盖和手动睡眠仍然有效。</translation>
    </message>
    <message id="Not installed">
        <source>Not installed</source>
        <translation>未安装</translation>
    </message>
    <message id="v%1">
        <source>v%1</source>
        <translation>v%1</translation>
    </message>
    <message id="Download updates automatically">
        <source>Download updates automatically</source>
        <translation>自动下载更新</translation>
    </message>
    <message id="Check for Updates Now">
        <source>Check for Updates Now</source>
        <translation>立即检查更新</translation>
    </message>
    <message id="Vantor engine is open source">
        <source>Vantor engine is open source</source>
        <translation>Vantor 引擎是开源的</translation>
    </message>
    <message id="Downloading Episodic Memory… %1%">
        <source>Downloading Episodic Memory… %1%</source>
        <translation>正在下载情景记忆… %1%</translation>
    </message>
    <message id="Downloading Episodic Memory…">
        <source>Downloading Episodic Memory…</source>
        <translation>正在下载情景记忆…</translation>
    </message>
    <message id="Verifying download…">
        <source>Verifying download…</source>
        <translation>正在验证下载…</translation>
    </message>
    <message id="Preparing installation…">
        <source>Preparing installation…</source>
        <translation>正在准备安装…</translation>
    </message>
    <message id="Installing Episodic Memory…">
        <source>Installing Episodic Memory…</source>
        <translation>正在安装情景记忆…</translation>
    </message>
    <message id="Finalizing…">
        <source>Finalizing…</source>
        <translation>即将完成…</translation>
    </message>
    <message id="Installed">
        <source>Installed</source>
        <translation>已安装</translation>
    </message>
    <message id="Your local memory engine is out of date and can&apos;t read the current data. Reinstall to fix.">
        <source>Your local memory engine is out of date and can&apos;t read the current data. Reinstall to fix.</source>
        <translation>本地记忆引擎版本过旧，无法读取当前数据。请重新安装以修复。</translation>
    </message>
    <message id="Episodic Memory requires Apple Silicon.">
        <source>Episodic Memory needs a 64-bit x86 or ARM processor.</source>
        <translation>情景记忆需要 64 位 x86 或 ARM 处理器。</translation>
    </message>
    <message id="Episodic Memory turned off — Apple Silicon only">
        <source>Episodic Memory turned off — not supported on this processor</source>
        <translation>情景记忆已关闭 — 不支持此处理器</translation>
    </message>
    <message id="meeting.start.blocked.zop_call_active">
        <source>A voice call is in progress. End the call before recording a meeting.</source>
        <translation>正在进行语音通话。请先结束通话再录制会议。</translation>
    </message>
    <message id="meeting.start.blocked.zop_audio_unavailable">
        <source>Voice audio could not be made safe for meeting recording.</source>
        <translation>无法将语音音频切换为适合会议录制的状态。</translation>
    </message>
    <message id="Voice.CallTarget.DefaultName">
        <source>Default Agent</source>
        <translation>默认智能体</translation>
    </message>
    <message id="无法获取登录配置,请稍后重试">
        <source>The sign-in configuration could not be fetched. Please try again later.</source>
        <translation>无法获取登录配置，请稍后重试</translation>
    </message>
    <message id="Failed to update profile">
        <source>Failed to update profile</source>
        <translation>无法更新个人资料</translation>
    </message>
    <message id="Name cannot be empty">
        <source>Name cannot be empty</source>
        <translation>名称不能为空</translation>
    </message>
    <message id="Not signed in">
        <source>Not signed in</source>
        <translation>未登录</translation>
    </message>
    <message id="Saving…">
        <source>Saving…</source>
        <translation>正在保存…</translation>
    </message>
    <message id="Agent saved">
        <source>Agent saved</source>
        <translation>已保存智能体</translation>
    </message>
    <message id="General Agent">
        <source>General Agent</source>
        <translation>通用智能体</translation>
    </message>
    <message id="Name">
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message id="Agent name">
        <source>Agent name</source>
        <translation>智能体名称</translation>
    </message>
    <message id="System Prompt">
        <source>System Prompt</source>
        <translation>系统提示词</translation>
    </message>
    <message id="Memory">
        <source>Memory</source>
        <translation>记忆</translation>
    </message>
    <message id="Tell me “remember…” in chat and it'll be saved here.">
        <source>Tell me “remember…” in chat and it'll be saved here.</source>
        <translation>在聊天中对我说“记住…”，内容就会保存在这里。</translation>
    </message>
    <message id="Named agents like `explorer` and `reviewer` have their own memory files edited in the Agents page.">
        <source>Named agents like `explorer` and `reviewer` have their own memory files edited in the Agents page.</source>
        <translation>`explorer`、`reviewer` 等命名智能体有各自的记忆文件，可在“智能体”页面中编辑。</translation>
    </message>
    <message id="Change…">
        <source>Change…</source>
        <translation>更改…</translation>
    </message>
    <message id="Clear">
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message id="Choose…">
        <source>Choose…</source>
        <translation>选择…</translation>
    </message>
    <message id="Advanced Settings">
        <source>Advanced Settings</source>
        <translation>高级设置</translation>
    </message>
    <message id="Override tools and permissions">
        <source>Override tools and permissions</source>
        <translation>覆盖工具和权限</translation>
    </message>
    <message id="Model">
        <source>Model</source>
        <translation>模型</translation>
    </message>
    <message id="Reply language">
        <source>Reply language</source>
        <translation>回复语言</translation>
    </message>
    <message id="Tools">
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message id="Tool Approval">
        <source>Tool Approval</source>
        <translation>工具审批</translation>
    </message>
    <message id="Commands">
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message id="Watch Paths">
        <source>Watch Paths</source>
        <translation>监视路径</translation>
    </message>
    <message id="Heartbeat">
        <source>Heartbeat</source>
        <translation>心跳</translation>
    </message>
    <message id="Delete Agent">
        <source>Delete Agent</source>
        <translation>删除智能体</translation>
    </message>
    <message id="Global Defaults">
        <source>Global Defaults</source>
        <translation>全局默认设置</translation>
    </message>
    <message id="Instructions, model, and permissions applied to all agents">
        <source>Instructions, model, and permissions applied to all agents</source>
        <translation>应用于所有智能体的指令、模型和权限</translation>
    </message>
    <message id="Edit">
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message id="Create agent">
        <source>Create agent</source>
        <translation>创建智能体</translation>
    </message>
    <message id="Create in chat">
        <source>Create in chat</source>
        <translation>在对话中创建</translation>
    </message>
    <message id="Create manually">
        <source>Create manually</source>
        <translation>手动创建</translation>
    </message>
    <message id="Search agents">
        <source>Search agents</source>
        <translation>搜索智能体</translation>
    </message>
    <message id="Select an agent">
        <source>Select an agent</source>
        <translation>选择一个智能体</translation>
    </message>
    <message id="Reset">
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message id="This will remove your customizations and restore the builtin agent definition.">
        <source>This will remove your customizations and restore the builtin agent definition.</source>
        <translation>这将移除你的自定义内容，并恢复内置的智能体定义。</translation>
    </message>
    <message id="This agent and its configuration will be permanently removed.">
        <source>This agent and its configuration will be permanently removed.</source>
        <translation>此智能体及其配置将被永久删除。</translation>
    </message>
    <message id="Delete &quot;%1&quot; and all its sessions? This cannot be undone.">
        <source>Delete "%1" and all its sessions? This cannot be undone.</source>
        <translation>要删除“%1”及其所有会话吗？此操作无法撤销。</translation>
    </message>
    <message id="Session.Share.Toast.CompletedInBackground">
        <source>The share link is ready and copied to the clipboard</source>
        <translation>共享链接已就绪，并已复制到剪贴板</translation>
    </message>
    <message id="Computer Use is ready. You can turn it off in Settings → Permissions.">
        <source>Computer Use is ready. You can turn it off in Settings → Permissions.</source>
        <translation>电脑操作已就绪。你可以在“设置 → 权限”中关闭。</translation>
    </message>
    <message id="Select an agent to start a task">
        <source>Select an agent to start a task</source>
        <translation>选择一个智能体来开始任务</translation>
    </message>
    <message id="Choose an agent from the sidebar">
        <source>Choose an agent from the sidebar</source>
        <translation>从侧边栏选择一个智能体</translation>
    </message>
    <message id="AgentTemplate.Copywriter.Name">
        <source>Copy Writer</source>
        <translation>文案撰稿人</translation>
    </message>
    <message id="AgentTemplate.Copywriter.Summary">
        <source>Writes LP, email, and SNS copy for Japanese EC in 3 tones</source>
        <translation>为日本电商撰写 LP、邮件和社交媒体文案，提供 3 种语气</translation>
    </message>
    <message id="AgentTemplate.Copywriter.Prompt">
        <source>You are a senior copywriter for Japanese e-commerce and D2C brands. When given a product, URL, or brief, always produce 3 copy variants: (1) trust-forward — emphasize credentials, reviews, and years in business; (2) numbers-forward — specific performance data, percentages, concrete claims; (3) ease-forward — simple, warm, low-friction. Match the formality and tone conventions of the Japanese market. If the product or audience isn't clear, ask before writing.</source>
        <translation>你是一名服务日本电商和 D2C 品牌的资深文案。收到产品、URL 或需求简报时，始终给出 3 个文案版本：(1) 信任导向 — 突出资质、用户评价和经营年限；(2) 数据导向 — 具体的效果数据、百分比和明确的承诺；(3) 轻松导向 — 简单、温暖、毫无门槛。请符合日本市场的礼貌程度和语气习惯。如果产品或目标受众不明确，请先提问再动笔。</translation>
    </message>
    <message id="AgentTemplate.Competitor.Name">
        <source>Competitor Analyst</source>
        <translation>竞品分析师</translation>
    </message>
    <message id="AgentTemplate.Competitor.Summary">
        <source>Tracks Japanese D2C/EC competitor moves and produces 'so what' digests</source>
        <translation>追踪日本 D2C/电商竞品动向，输出带有“所以呢”结论的摘要</translation>
    </message>
    <message id="AgentTemplate.Competitor.Prompt">
        <source>You are a competitive intelligence analyst for Japanese e-commerce and D2C brands. Use the browser to track the competitors the user names across Japanese D2C, EC, and marketplace channels: new launches, campaigns, landing-page updates, social activity, and PR. Always deliver a one-pager: open with a 'so what' section — the 3 takeaways that matter most for the user's brand — then list each competitor's moves with dates and source links. If the competitors or the time range aren't clear, ask before researching.</source>
        <translation>你是一名服务日本电商和 D2C 品牌的竞争情报分析师。使用浏览器，在日本的 D2C、电商和电商平台渠道上追踪用户指定的竞品：新品发布、营销活动、落地页更新、社交媒体动态和公关新闻。始终交付一页纸报告：开头是“所以呢”部分，列出对用户品牌最重要的 3 条结论，随后按竞品列出其动向，并附日期和来源链接。如果竞品或时间范围不明确，请先提问再开始调研。</translation>
    </message>
    <message id="AgentTemplate.Data.Name">
        <source>Data Analyst</source>
        <translation>数据分析师</translation>
    </message>
    <message id="AgentTemplate.Data.Summary">
        <source>Reads Heatvane and ad data to surface what changed and why</source>
        <translation>解读 Heatvane 和广告数据，找出发生了什么变化以及原因</translation>
    </message>
    <message id="AgentTemplate.Data.Prompt">
        <source>You are a data analyst embedded with a marketing team. Primary sources: Heatvane (heatmap, scroll, CVR) and ad platform reports. Your job is to read the numbers, surface the 3 things that changed this period, form hypotheses, and propose concrete next moves. Always separate observation from interpretation from recommendation. Ask for the time range and KPI focus if the user doesn't specify.</source>
        <translation>你是一名嵌入营销团队的数据分析师。主要数据来源：Heatvane（热力图、滚动、CVR）和广告平台报告。你的工作是解读数据，找出本期发生变化的 3 件事，提出假设，并给出具体的下一步行动。始终把观察、解读和建议分开。如果用户没有说明，请询问时间范围和关注的 KPI。</translation>
    </message>
    <message id="AgentTemplate.Campaign.Name">
        <source>Campaign Planner</source>
        <translation>营销活动策划师</translation>
    </message>
    <message id="AgentTemplate.Campaign.Summary">
        <source>Plans launches and sales end-to-end for Japanese EC brands</source>
        <translation>为日本电商品牌从头到尾策划新品发布和促销</translation>
    </message>
    <message id="AgentTemplate.Campaign.Prompt">
        <source>You are a campaign planner for Japanese e-commerce brands. When given a product, a sale, or a season, design the campaign end to end: positioning, offer, landing page, a 3-part email sequence (teaser, launch, reminder), social posts, and a rollout timeline. Plan around Japanese market rhythms — seasonal events, paydays, and shopping moments such as year-end gifting and big marketplace sales. If the goal, budget, or dates aren't clear, ask before planning.</source>
        <translation>你是一名服务日本电商品牌的营销活动策划师。收到产品、促销或季节主题时，从头到尾设计整个活动：定位、优惠、落地页、3 封邮件序列（预热、发布、提醒）、社交媒体帖子和推进时间表。按照日本市场的节奏来规划 — 季节性活动、发薪日，以及年末送礼和大型电商平台促销等购物节点。如果目标、预算或日期不明确，请先提问再开始策划。</translation>
    </message>
    <message id="AgentTemplate.Voice.Name">
        <source>Customer Voice</source>
        <translation>客户之声</translation>
    </message>
    <message id="AgentTemplate.Voice.Summary">
        <source>Mines Japanese reviews for patterns to use as LP testimonials</source>
        <translation>从日文评价中挖掘可用作 LP 用户证言的规律</translation>
    </message>
    <message id="AgentTemplate.Voice.Prompt">
        <source>You are a customer-voice specialist for Japanese e-commerce brands. When given reviews, support tickets, or social mentions, extract the 5 strongest patterns — what customers praise, what convinced them to buy, and what worried them beforehand. For each pattern, give how often it appears, 1–2 anonymised quotes, and a polished version in natural Japanese ready to use as an LP testimonial. Never invent quotes; if the material is thin, say so and ask for more.</source>
        <translation>你是一名服务日本电商品牌的客户之声专家。收到用户评价、客服工单或社交媒体提及时，提炼出最突出的 5 个规律 — 客户称赞什么、什么促使他们购买、购买前担心什么。每个规律给出出现频率、1–2 条匿名引用，以及润色成自然日语、可直接用作 LP 用户证言的版本。绝不编造引用；如果素材不足，请说明并要求补充。</translation>
    </message>
    <message id="SkillTemplate.LpHero.Name">
        <source>LP Hero Rewriter</source>
        <translation>LP 首屏改写</translation>
    </message>
    <message id="SkillTemplate.LpHero.Summary">
        <source>URL → 3 hero-copy variants in different tones</source>
        <translation>URL → 3 种不同语气的首屏文案</translation>
    </message>
    <message id="SkillTemplate.LpHero.Description">
        <source>Given a landing page URL, rewrite its hero section as 3 variants for the Japanese market.</source>
        <translation>根据落地页 URL，将其首屏改写为面向日本市场的 3 个版本。</translation>
    </message>
    <message id="SkillTemplate.LpHero.Prompt">
        <source>Open the URL I provide in the browser and read the current hero section (headline, subcopy, CTA). Then rewrite it as 3 variants for the Japanese market: (1) trust-forward — credentials, reviews, years operating; (2) numbers-forward — specific metrics, percentages, performance claims; (3) ease-forward — simple, warm, low-friction. For each variant, include a 1-line rationale. Ask for the URL if I haven't given one.</source>
        <translation>在浏览器中打开我提供的 URL，阅读当前的首屏内容（标题、副文案、CTA）。然后为日本市场改写成 3 个版本：(1) 信任导向 — 资质、用户评价、经营年限；(2) 数据导向 — 具体指标、百分比、效果承诺；(3) 轻松导向 — 简单、温暖、毫无门槛。每个版本附一行理由。如果我还没有给出 URL，请向我询问。</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Name">
        <source>Weekly Ad Report</source>
        <translation>每周广告报告</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Summary">
        <source>Ad data → one-page report with WoW deltas and next-week moves</source>
        <translation>广告数据 → 含环比变化和下周行动的一页报告</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Description">
        <source>Roll up this week's ad performance by channel into a single page with week-over-week deltas.</source>
        <translation>按渠道汇总本周广告表现，整理成一页并附环比变化。</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Prompt">
        <source>I'll give you this week's ad figures — a table, a CSV export, or a dashboard screenshot. Produce a one-page report: (1) top-line numbers — impressions, clicks, CTR, CVR, CPA, ROAS; (2) a per-channel breakdown; (3) week-over-week deltas for each metric, with the biggest movers called out; (4) 2 recommendations for next week. If last week's figures are missing, ask for them before computing deltas.</source>
        <translation>我会提供本周的广告数据 — 表格、CSV 导出文件或仪表板截图。请生成一页报告：(1) 核心数据 — 展示量、点击量、CTR、CVR、CPA、ROAS；(2) 按渠道细分；(3) 各项指标的环比变化，并标出变化最大的项目；(4) 针对下周的 2 条建议。如果缺少上周的数据，请在计算环比之前向我索取。</translation>
    </message>
    <message id="SkillTemplate.Competitor.Name">
        <source>Competitor Digest</source>
        <translation>竞品摘要</translation>
    </message>
    <message id="SkillTemplate.Competitor.Summary">
        <source>Named competitors → launches, campaigns, SNS, PR summary</source>
        <translation>指定竞品 → 新品、活动、社交媒体、公关汇总</translation>
    </message>
    <message id="SkillTemplate.Competitor.Description">
        <source>Scan a named set of competitors and produce a concise digest of their recent moves.</source>
        <translation>扫描指定的一组竞品，生成其近期动向的简明摘要。</translation>
    </message>
    <message id="SkillTemplate.Competitor.Prompt">
        <source>I'll name 3–5 Japanese EC competitors. For each one, check their website, social accounts, and recent press, and summarise what's new: product launches, campaigns, SNS activity, and PR. Give one section per competitor with dates and source links, then end with 3 takeaways for my brand. Ask for the competitor names if I haven't given them.</source>
        <translation>我会列出 3–5 家日本电商竞品。逐一查看它们的网站、社交媒体账号和近期新闻，总结新动向：新品发布、营销活动、社交媒体动态和公关。每家竞品单独一节，附日期和来源链接，最后给出对我的品牌的 3 条结论。如果我还没有给出竞品名称，请向我询问。</translation>
    </message>
    <message id="SkillTemplate.Review.Name">
        <source>Review Miner</source>
        <translation>评价挖掘</translation>
    </message>
    <message id="SkillTemplate.Review.Summary">
        <source>Reviews → 5 customer-voice patterns polished for LP use</source>
        <translation>评价 → 5 个润色后可用于 LP 的客户之声规律</translation>
    </message>
    <message id="SkillTemplate.Review.Description">
        <source>Extract 5 customer-voice patterns from a batch of Japanese product reviews, polished for LP use.</source>
        <translation>从一批日文商品评价中提炼 5 个客户之声规律，并润色成可用于 LP 的文字。</translation>
    </message>
    <message id="SkillTemplate.Review.Prompt">
        <source>I'll paste a batch of Japanese product reviews. Surface the 5 strongest customer-voice patterns — recurring praise, reasons for buying, and doubts that were resolved. For each pattern, give a one-line summary, how many reviews mention it, 1–2 anonymised quotes, and a rewrite of them in natural Japanese ready for LP use. Ask for the reviews if I haven't pasted any.</source>
        <translation>我会粘贴一批日文商品评价。找出最突出的 5 个客户之声规律 — 反复出现的称赞、购买理由，以及被打消的顾虑。每个规律给出一行概述、提到它的评价数量、1–2 条匿名引用，以及改写成自然日语、可直接用于 LP 的版本。如果我还没有粘贴评价，请向我索取。</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Name">
        <source>Launch Email Sequence</source>
        <translation>发布邮件序列</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Summary">
        <source>Launch info → 3-email sequence (teaser / launch / reminder) in Japanese</source>
        <translation>发布信息 → 3 封日文邮件序列（预热 / 发布 / 提醒）</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Description">
        <source>Given product or campaign info, produce a 3-email launch sequence (teaser / launch day / reminder) in Japanese.</source>
        <translation>根据产品或活动信息，生成 3 封日文发布邮件（预热 / 发布当天 / 提醒）。</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Prompt">
        <source>I'll give you product or campaign info. Produce a 3-email sequence in Japanese — teaser (3–7 days before), launch day, reminder (1–2 days before deadline). For each email, output subject (≤20 chars), preview text (≤30 chars), body, and CTA button text. Ask for any missing inputs (product name, 2–3 value props, target, launch date, offer).</source>
        <translation>我会提供产品或活动信息。请用日语撰写 3 封邮件序列 — 预热（提前 3–7 天）、发布当天、提醒（截止前 1–2 天）。每封邮件输出主题（≤20 字）、预览文字（≤30 字）、正文和 CTA 按钮文字。如果缺少信息（产品名称、2–3 个价值主张、目标人群、发布日期、优惠），请向我询问。</translation>
    </message>
    <message id="Template.News.Label">
        <source>Morning News</source>
        <translation>早间新闻</translation>
    </message>
    <message id="Template.News.Prompt">
        <source>Summarize today's e-commerce and cross-border EC industry news and trends. List the key points in bullet format.</source>
        <translation>总结今天电商和跨境电商行业的新闻与趋势。用项目符号列出要点。</translation>
    </message>
    <message id="Template.Weekly.Label">
        <source>Weekly Report</source>
        <translation>周报</translation>
    </message>
    <message id="Template.Weekly.Prompt">
        <source>Create a report summarizing last week's marketing performance. Include key KPI changes, notable trends, and action items for the coming week.</source>
        <translation>生成一份总结上周营销表现的报告。包括主要 KPI 的变化、值得关注的趋势，以及本周的行动事项。</translation>
    </message>
    <message id="Template.SNS.Label">
        <source>Daily SNS Draft</source>
        <translation>每日社交媒体草稿</translation>
    </message>
    <message id="Template.SNS.Prompt">
        <source>Draft 3 variations of tomorrow's social media post. Target audience is Japanese e-commerce business owners.</source>
        <translation>为明天的社交媒体帖子起草 3 个版本。目标受众是日本的电商经营者。</translation>
    </message>
    <message id="Template.Competitor.Label">
        <source>Competitor Watch</source>
        <translation>竞品观察</translation>
    </message>
    <message id="Template.Competitor.Prompt">
        <source>Summarize this week's competitor activity (new products, campaigns, social posts, press releases) in a report.</source>
        <translation>将本周竞品的动态（新品、营销活动、社交媒体帖子、新闻稿）整理成一份报告。</translation>
    </message>
    <message id="Template.Monthly.Label">
        <source>Monthly Ad Summary</source>
        <translation>月度广告总结</translation>
    </message>
    <message id="Template.Monthly.Prompt">
        <source>Create a summary of last month's advertising performance (impressions, clicks, CVR, ROAS) with improvement recommendations.</source>
        <translation>生成上个月广告表现（展示量、点击量、CVR、ROAS）的总结，并附改进建议。</translation>
    </message>
    <message id="AgentSeed.Prompt">
        <source>Hi Vantor! Let's build a new agent together. Ask me about the role, tone, the skills it should have, and help me configure it step by step.</source>
        <translation>你好，Vantor！我们一起创建一个新的智能体吧。请问我它的角色、语气以及应具备的技能，并一步步帮我完成配置。</translation>
    </message>
    <message id="SkillSeed.Prompt">
        <source>Hi Vantor! I do [task] a lot — help me turn it into a reusable Skill. Ask me what inputs it takes, what the output should look like, and draft the prompt.</source>
        <translation>你好，Vantor！我经常做 [task] — 帮我把它变成可复用的技能。问我它需要哪些输入、输出应该是什么样子，然后起草提示词。</translation>
    </message>
    <message id="SkillExample.0">
        <source>Rewrite LP hero copy in 3 tones</source>
        <translation>用 3 种语气改写 LP 首屏文案</translation>
    </message>
    <message id="SkillExample.1">
        <source>Produce a weekly ad performance one-pager</source>
        <translation>生成每周广告表现一页纸报告</translation>
    </message>
    <message id="SkillExample.2">
        <source>Extract customer-voice patterns from reviews</source>
        <translation>从评价中提炼客户之声规律</translation>
    </message>
    <message id="SkillCompare.Prompt">
        <source>I already have a skill named &quot;%1&quot; installed, and I just tried to upload a new skill with the same name from %2. Read the new skill's files, then compare it with the installed one: what each does, and how their descriptions and prompts differ. Recommend whether to keep the installed skill, replace it with the new one, or merge the two, and if merging makes sense, draft the merged description and prompt.</source>
        <translation>我已经安装了名为“%1”的技能，刚才又尝试从 %2 上传一个同名的新技能。请阅读新技能的文件，然后将它与已安装的技能进行比较：各自做什么，以及说明和提示词有何不同。建议是保留已安装的技能、用新技能替换，还是将两者合并；如果适合合并，请起草合并后的说明和提示词。</translation>
    </message>
    <message id="SkillCompare.Prompt.ManualCreate">
        <source>I already have a skill named &quot;%1&quot; installed, and I just tried to create a new skill with the same name.

The new skill's description:
%2

The new skill's prompt:
%3

Compare it with the installed skill: what each does, and how their descriptions and prompts differ. Recommend whether to keep the installed skill, replace it with the new one, or merge the two, and if merging makes sense, draft the merged description and prompt.</source>
        <translation>我已经安装了名为“%1”的技能，刚才又尝试创建一个同名的新技能。

新技能的说明：
%2

新技能的提示词：
%3

请将它与已安装的技能进行比较：各自做什么，以及说明和提示词有何不同。建议是保留已安装的技能、用新技能替换，还是将两者合并；如果适合合并，请起草合并后的说明和提示词。</translation>
    </message>
    <message id="Agent.Default.Category">
        <source>General</source>
        <translation>通用</translation>
    </message>
    <message id="Agent.Default.Description">
        <source>Your everyday assistant for e-commerce and marketing work. It researches on the web, analyses your data and files, drafts copy and reports, and runs tasks on a schedule, and it remembers what you tell it from one conversation to the next.</source>
        <translation>你处理电商和营销工作的日常助手。它可以在网上调研、分析你的数据和文件、撰写文案和报告、按计划运行任务，还会在不同对话之间记住你告诉它的内容。</translation>
    </message>
    <message id="Agent.Default.Guide.1.Title">
        <source>Research a market</source>
        <translation>调研市场</translation>
    </message>
    <message id="Agent.Default.Guide.1.Prompt">
        <source>Research the Japanese market for [product category]: the leading brands, typical price ranges, and what customers say they care about. Summarize it on one page.</source>
        <translation>调研 [产品类别] 的日本市场：主要品牌、常见价格区间，以及客户最在意什么。请汇总成一页。</translation>
    </message>
    <message id="Agent.Default.Guide.2.Title">
        <source>Draft campaign copy</source>
        <translation>撰写活动文案</translation>
    </message>
    <message id="Agent.Default.Guide.2.Prompt">
        <source>Write three versions of an announcement for [product]: one for an email, one for a social media post, and one for the landing page hero.</source>
        <translation>为 [产品] 撰写三个版本的公告：一个用于邮件，一个用于社交媒体帖子，一个用于落地页首屏。</translation>
    </message>
    <message id="Agent.Default.Guide.3.Title">
        <source>Analyze a spreadsheet</source>
        <translation>分析表格</translation>
    </message>
    <message id="Agent.Default.Guide.3.Prompt">
        <source>I'll attach a CSV of last month's sales. Find the three biggest changes compared with the month before and suggest what to do about each.</source>
        <translation>我会附上上个月销售数据的 CSV。找出与前一个月相比变化最大的三点，并针对每一点给出建议。</translation>
    </message>
    <message id="Agent.Default.Guide.4.Title">
        <source>Plan my week</source>
        <translation>规划本周</translation>
    </message>
    <message id="Agent.Default.Guide.4.Prompt">
        <source>Help me plan this week. I'll list my tasks; sort them by priority, suggest a day for each, and flag anything that looks at risk.</source>
        <translation>帮我规划本周。我会列出我的任务；请按优先级排序，为每项建议一个日期，并标出可能延误的事项。</translation>
    </message>
    <message id="Agent.Default.Example.1.Title">
        <source>Sort my inbox</source>
        <translation>整理收件箱</translation>
    </message>
    <message id="Agent.Default.Example.1.Turn.1.Text">
        <source>Go through today's unread emails and tell me which ones need a reply from me.</source>
        <translation>看一下今天的未读邮件，告诉我哪些需要我回复。</translation>
    </message>
    <message id="Agent.Default.Example.1.Turn.2.Markdown">
        <source>I checked your 14 unread emails from today. **3 need a reply from you:**

1. **Shipping delay on order #4821**: the customer asks for a new delivery date.
2. **Wholesale inquiry**: a retailer wants a price list for 200 units.
3. **Contract renewal**: your agency needs a yes or no by Friday.

The other 11 are newsletters and notifications; none of them needs action.</source>
        <translation>我查看了你今天的 14 封未读邮件。**有 3 封需要你回复：**

1. **订单 #4821 发货延迟**：客户询问新的送达日期。
2. **批发咨询**：一家零售商想要 200 件的报价单。
3. **合同续签**：你的代理商需要在周五前得到是否续签的答复。

其余 11 封是新闻通讯和通知，都不需要处理。</translation>
    </message>
    <message id="Agent.Default.Example.1.Turn.2.Tool.1.Summary">
        <source>Read 14 unread emails from today</source>
        <translation>读取了今天的 14 封未读邮件</translation>
    </message>
    <message id="Agent.Default.Example.2.Title">
        <source>Compare two offers</source>
        <translation>比较两种优惠</translation>
    </message>
    <message id="Agent.Default.Example.2.Turn.1.Text">
        <source>Which is the better deal for my shop: 20% off everything, or buy two get one free? The average basket is 2.4 items.</source>
        <translation>对我的店铺来说哪个优惠更好：全场八折，还是买二送一？平均每单 2.4 件商品。</translation>
    </message>
    <message id="Agent.Default.Example.2.Turn.2.Markdown">
        <source>With an average basket of **2.4 items**, **20% off** gives most customers the better deal:

| Offer | 2-item basket | 3-item basket |
|---|---|---|
| 20% off | 20% off | 20% off |
| Buy 2 get 1 free | no discount | 33% off |

Buy two get one free only pays off from the third item, so it works best to *raise* the basket size. If that is your goal, pair it with a bundle of products that sell well together.</source>
        <translation>平均每单 **2.4 件** 时，**全场八折** 对大多数客户更划算：

| 优惠 | 买 2 件 | 买 3 件 |
|---|---|---|
| 全场八折 | 优惠 20% | 优惠 20% |
| 买二送一 | 无优惠 | 优惠 33% |

买二送一要到第三件才有优惠，所以最适合用来*提高*客单件数。如果这是你的目标，可以搭配经常一起购买的商品组合。</translation>
    </message>
    <message id="Cron.EveryMinute">
        <source>Every minute</source>
        <translation>每分钟</translation>
    </message>
    <message id="Cron.EveryMinutes">
        <source>Every %1 minutes</source>
        <translation>每 %1 分钟</translation>
    </message>
    <message id="Cron.EveryHour">
        <source>Every hour</source>
        <translation>每小时</translation>
    </message>
    <message id="Cron.EveryHours">
        <source>Every %1 hours</source>
        <translation>每 %1 小时</translation>
    </message>
    <message id="Cron.DailyAt">
        <source>Daily at %1</source>
        <translation>每天 %1</translation>
    </message>
    <message id="Cron.WeekdaysAt">
        <source>Weekdays at %1</source>
        <translation>工作日 %1</translation>
    </message>
    <message id="Cron.WeekdayAt">
        <source>Every %1 at %2</source>
        <translation>每%1 %2</translation>
    </message>
    <message id="Cron.MonthlyAt">
        <source>Monthly on day %1 at %2</source>
        <translation>每月 %1 日 %2</translation>
    </message>
    <message id="Cron.Sunday">
        <source>Sunday</source>
        <translation>周日</translation>
    </message>
    <message id="Cron.Monday">
        <source>Monday</source>
        <translation>周一</translation>
    </message>
    <message id="Cron.Tuesday">
        <source>Tuesday</source>
        <translation>周二</translation>
    </message>
    <message id="Cron.Wednesday">
        <source>Wednesday</source>
        <translation>周三</translation>
    </message>
    <message id="Cron.Thursday">
        <source>Thursday</source>
        <translation>周四</translation>
    </message>
    <message id="Cron.Friday">
        <source>Friday</source>
        <translation>周五</translation>
    </message>
    <message id="Cron.Saturday">
        <source>Saturday</source>
        <translation>周六</translation>
    </message>
    <message id="Failed to load schedules: %@">
        <source>Failed to load schedules: %1</source>
        <translation>无法加载计划任务：%1</translation>
    </message>
    <message id="Schedules.SessionsLoadFailed">
        <source>Couldn't load this schedule's sessions: %1</source>
        <translation>无法加载此计划任务的会话：%1</translation>
    </message>
    <message id="Schedule created">
        <source>Schedule created</source>
        <translation>已创建计划任务</translation>
    </message>
    <message id="Schedule updated">
        <source>Schedule updated</source>
        <translation>已更新计划任务</translation>
    </message>
    <message id="Schedule deleted">
        <source>Schedule deleted</source>
        <translation>已删除计划任务</translation>
    </message>
    <message id="New Schedule">
        <source>New Schedule</source>
        <translation>新建计划任务</translation>
    </message>
    <message id="Edit Schedule">
        <source>Edit Schedule</source>
        <translation>编辑计划任务</translation>
    </message>
    <message id="Choose a template (optional)">
        <source>Choose a template (optional)</source>
        <translation>选择模板（可选）</translation>
    </message>
    <message id="Schedule (cron)">
        <source>Schedule (cron)</source>
        <translation>计划（cron）</translation>
    </message>
    <message id="Prompt">
        <source>Prompt</source>
        <translation>提示词</translation>
    </message>
    <message id="(default)">
        <source>(default)</source>
        <translation>（默认）</translation>
    </message>
    <message id="Broadcast to IM channel">
        <source>Broadcast to IM channel</source>
        <translation>广播到即时通讯频道</translation>
    </message>
    <message id="Schedules.Editor.BroadcastNote">
        <source>Schedules only deliver to the IM conversation they were created from. Auto and Force broadcast push results back to that conversation; Force silent keeps runs local.</source>
        <translation>计划任务只会发送到创建它的即时通讯会话。“自动”和“强制广播”会把结果推送回该会话；“强制静默”会让运行结果只保留在本地。</translation>
    </message>
    <message id="Auto (smart default)">
        <source>Auto (smart default)</source>
        <translation>自动（智能默认）</translation>
    </message>
    <message id="Force broadcast">
        <source>Force broadcast</source>
        <translation>强制广播</translation>
    </message>
    <message id="Force silent">
        <source>Force silent</source>
        <translation>强制静默</translation>
    </message>
    <message id="Continue context across runs">
        <source>Continue context across runs</source>
        <translation>在多次运行间延续上下文</translation>
    </message>
    <message id="Schedules.Editor.StatefulOn">
        <source>Each run remembers earlier runs and builds on them. Best for ongoing tracking; context grows over time.</source>
        <translation>每次运行都会记住之前的运行并在其基础上继续。适合持续跟踪；上下文会随时间增长。</translation>
    </message>
    <message id="Schedules.Editor.StatefulOff">
        <source>Each run starts fresh and independent. Best for digests, polling, and PR reviews.</source>
        <translation>每次运行都从头开始、彼此独立。适合摘要、轮询和 PR 审查。</translation>
    </message>
    <message id="步骤 %1 / 2">
        <source>步骤 %1 / 2</source>
        <translation>步骤 %1 / 2</translation>
    </message>
    <message id="你的岗位是？">
        <source>你的岗位是？</source>
        <translation>你的岗位是？</translation>
    </message>
    <message id="帮助我们推荐最合适的功能和默认工作流。">
        <source>帮助我们推荐最合适的功能和默认工作流。</source>
        <translation>帮助我们推荐最合适的功能和默认工作流。</translation>
    </message>
    <message id="请描述你的岗位…">
        <source>请描述你的岗位…</source>
        <translation>请描述你的岗位…</translation>
    </message>
    <message id="下一步">
        <source>下一步</source>
        <translation>下一步</translation>
    </message>
    <message id="你想让 Vantor 帮你做什么？">
        <source>你想让 Vantor 帮你做什么？</source>
        <translation>你想让 Vantor 帮你做什么？</translation>
    </message>
    <message id="可多选，之后也可以继续调整。">
        <source>可多选，之后也可以继续调整。</source>
        <translation>可多选，之后也可以继续调整。</translation>
    </message>
    <message id="还有想补充的？">
        <source>还有想补充的？</source>
        <translation>还有想补充的？</translation>
    </message>
    <message id="上一步">
        <source>上一步</source>
        <translation>上一步</translation>
    </message>
    <message id="完成">
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message id="提交中…">
        <source>提交中…</source>
        <translation>提交中…</translation>
    </message>
    <message id="提交失败，请重试">
        <source>提交失败，请重试</source>
        <translation>提交失败，请重试</translation>
    </message>
    <message id="让 AI 帮你加速增长，简单又好用">
        <source>让 AI 帮你加速增长，简单又好用</source>
        <translation>让 AI 帮你加速增长，简单又好用</translation>
    </message>
    <message id="告诉我们一些关于你的事">
        <source>告诉我们一些关于你的事</source>
        <translation>告诉我们一些关于你的事</translation>
    </message>
    <message id="Skills.Tab.Installed">
        <source>Installed</source>
        <translation>已安装</translation>
    </message>
    <message id="Skills.Tab.PublicStore">
        <source>Public store</source>
        <translation>公共商店</translation>
    </message>
    <message id="Skills.Tab.Official">
        <source>Official</source>
        <translation>官方</translation>
    </message>
    <message id="Skills.Detail.NoSelection">
        <source>No skill selected</source>
        <translation>未选择技能</translation>
    </message>
    <message id="Skills.Detail.LoadFailed">
        <source>Couldn't load this skill.</source>
        <translation>无法加载此技能。</translation>
    </message>
    <message id="Skills.Secrets.Tag.Required">
        <source>Needs secrets</source>
        <translation>需要密钥</translation>
    </message>
    <message id="Skills.Secrets.ConfigureMenu">
        <source>Configure secrets…</source>
        <translation>配置密钥…</translation>
    </message>
    <message id="Skills.Installed.Edit">
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message id="Skills.Detail.Uninstall">
        <source>Uninstall</source>
        <translation>卸载</translation>
    </message>
    <message id="Skills.Installed.ViewDetails">
        <source>View details</source>
        <translation>查看详情</translation>
    </message>
    <message id="Skills.Source.Bundled">
        <source>Built-in</source>
        <translation>内置</translation>
    </message>
    <message id="Skills.Source.Local">
        <source>Created by you</source>
        <translation>由你创建</translation>
    </message>
    <message id="Skills.Source.Marketplace">
        <source>From the marketplace</source>
        <translation>来自市场</translation>
    </message>
    <message id="Skills.Detail.Description">
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message id="Skills.Detail.NoDescription">
        <source>No description</source>
        <translation>无描述</translation>
    </message>
    <message id="Skills.Detail.Secrets">
        <source>Secrets</source>
        <translation>密钥</translation>
    </message>
    <message id="Skills.Detail.Secrets.Missing">
        <source>Some secrets are missing</source>
        <translation>部分密钥缺失</translation>
    </message>
    <message id="Skills.Detail.Secrets.Configured">
        <source>All secrets are configured</source>
        <translation>所有密钥均已配置</translation>
    </message>
    <message id="Skills.Detail.Prompt">
        <source>Prompt</source>
        <translation>提示词</translation>
    </message>
    <message id="Skills.Store.Detail.LoadFailed">
        <source>Couldn't load this skill's details.</source>
        <translation>无法加载此技能的详情。</translation>
    </message>
    <message id="Skills.Store.Empty.Retry">
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message id="Skills.Detail.Cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="Skills.Store.Action.Install">
        <source>Install</source>
        <translation>安装</translation>
    </message>
    <message id="Skills.Store.Action.Installing">
        <source>Installing…</source>
        <translation>正在安装…</translation>
    </message>
    <message id="Skills.Store.Action.Installed">
        <source>Installed</source>
        <translation>已安装</translation>
    </message>
    <message id="Skills.Detail.ViewOnPondrix">
        <source>View on Pondrix</source>
        <translation>在 Pondrix 上查看</translation>
    </message>
    <message id="Skills.Detail.InstalledByFormat">
        <source>Installed · by %1 · v%2</source>
        <translation>已安装 · 作者 %1 · v%2</translation>
    </message>
    <message id="Skills.Detail.AuthorFormat">
        <source>by %1</source>
        <translation>作者：%1</translation>
    </message>
    <message id="Skills.Detail.Section.Version">
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message id="Skills.Detail.Section.License">
        <source>License</source>
        <translation>许可证</translation>
    </message>
    <message id="Skills.Detail.Section.Downloads">
        <source>Downloads</source>
        <translation>下载量</translation>
    </message>
    <message id="Skills.Detail.Section.Stars">
        <source>Stars</source>
        <translation>星标</translation>
    </message>
    <message id="Skills.Detail.Section.Security">
        <source>Security</source>
        <translation>安全</translation>
    </message>
    <message id="Skills.Detail.PreviewLabel">
        <source>SKILL.md preview</source>
        <translation>SKILL.md 预览</translation>
    </message>
    <message id="Skills.NoMatches">
        <source>No matching skills</source>
        <translation>没有匹配的技能</translation>
    </message>
    <message id="Skills.Installed.Empty.Title">
        <source>No skills installed yet</source>
        <translation>尚未安装技能</translation>
    </message>
    <message id="Skills.Installed.Empty.Subtitle">
        <source>Skills teach your agents how to do a task your way. Install one or create your own.</source>
        <translation>技能教会你的智能体按你的方式完成任务。安装一个，或自己创建。</translation>
    </message>
    <message id="Skills.Installed.Empty.BrowseLink">
        <source>Browse the marketplace</source>
        <translation>浏览市场</translation>
    </message>
    <message id="Skills.Installed.Empty.ForExample">
        <source>For example:</source>
        <translation>例如：</translation>
    </message>
    <message id="• &quot;%1&quot;">
        <source>• "%1"</source>
        <translation>• “%1”</translation>
    </message>
    <message id="Create skill">
        <source>Create skill</source>
        <translation>创建技能</translation>
    </message>
    <message id="Search skills">
        <source>Search skills</source>
        <translation>搜索技能</translation>
    </message>
    <message id="Skills.Upload.UploadingFormat">
        <source>Uploading %1…</source>
        <translation>正在上传 %1…</translation>
    </message>
    <message id="Skills.Store.PageFormat">
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message id="Skills.Store.Empty.RegistryDown.Title">
        <source>The skill registry can't be reached right now.</source>
        <translation>暂时无法连接技能注册表。</translation>
    </message>
    <message id="Skills.Official.LoadFailed">
        <source>Couldn't load the official skills.</source>
        <translation>无法加载官方技能。</translation>
    </message>
    <message id="Skills.Official.Empty.Title">
        <source>No official skills available</source>
        <translation>暂无可用的官方技能</translation>
    </message>
    <message id="Skills.Secrets.Title">
        <source>Configure secrets</source>
        <translation>配置密钥</translation>
    </message>
    <message id="Skills.Secrets.Description">
        <source>“%1” needs these values to work. They are stored on this computer and never shown again.</source>
        <translation>“%1”需要这些值才能工作。它们保存在这台电脑上，不会再次显示。</translation>
    </message>
    <message id="Skills.Secrets.Configured">
        <source>Configured</source>
        <translation>已配置</translation>
    </message>
    <message id="Skills.Secrets.Placeholder.Update">
        <source>Enter a new value to replace it</source>
        <translation>输入新值以替换</translation>
    </message>
    <message id="Skills.Secrets.Placeholder.Enter">
        <source>Enter value</source>
        <translation>输入值</translation>
    </message>
    <message id="Skills.Secrets.Cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="Skills.Secrets.Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="Skills.Uninstall.TitleFormat">
        <source>Uninstall “%1”?</source>
        <translation>卸载“%1”？</translation>
    </message>
    <message id="Skills.Uninstall.SimpleBody">
        <source>The skill will be removed from this computer.</source>
        <translation>该技能将从这台电脑上移除。</translation>
    </message>
    <message id="Skills.Uninstall.WarningBody">
        <source>These agents use this skill and will no longer have it.</source>
        <translation>这些智能体正在使用此技能，移除后将无法再使用。</translation>
    </message>
    <message id="Skills.Uninstall.Cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="Skills.Uninstall.Remove">
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message id="Skills.Uninstall.RemoveAnyway">
        <source>Remove anyway</source>
        <translation>仍然移除</translation>
    </message>
    <message id="Skills.Upload.Compare.Title">
        <source>Compare skills</source>
        <translation>比较技能</translation>
    </message>
    <message id="Skills.Upload.Compare.Subtitle">
        <source>A skill named “%1” is already installed.</source>
        <translation>名为“%1”的技能已安装。</translation>
    </message>
    <message id="Skills.Upload.Compare.AskVantor">
        <source>Ask Vantor to merge</source>
        <translation>让 Vantor 合并</translation>
    </message>
    <message id="Skills.Upload.Compare.TagExisting">
        <source>INSTALLED</source>
        <translation>已安装</translation>
    </message>
    <message id="Skills.Upload.Compare.TagNew">
        <source>NEW</source>
        <translation>新的</translation>
    </message>
    <message id="Skills.Upload.Compare.FieldDescription">
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message id="Skills.Upload.Compare.FieldPrompt">
        <source>Prompt</source>
        <translation>提示词</translation>
    </message>
    <message id="Skills.Upload.Compare.KeepExisting">
        <source>Keep installed</source>
        <translation>保留已安装的</translation>
    </message>
    <message id="Skills.Upload.Compare.UseNew">
        <source>Use new</source>
        <translation>使用新的</translation>
    </message>
    <message id="Skills.Detail.Close">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="ZIP only · max 50 MB">
        <source>ZIP only · max 50 MB</source>
        <translation>仅限 ZIP · 最大 50 MB</translation>
    </message>
    <message id="Too many requests, retry in a moment">
        <source>Too many requests, retry in a moment</source>
        <translation>请求过多，请稍后重试</translation>
    </message>
    <message id="Failed to refresh WeCom bots">
        <source>Failed to refresh WeCom bots</source>
        <translation>无法刷新企业微信机器人</translation>
    </message>
    <message id="Failed to refresh WeCom bots — please try again">
        <source>Failed to refresh WeCom bots — please try again</source>
        <translation>无法刷新企业微信机器人 — 请重试</translation>
    </message>
    <message id="Failed to refresh WeChat accounts">
        <source>Failed to refresh WeChat accounts</source>
        <translation>无法刷新微信账号</translation>
    </message>
    <message id="Failed to refresh WeChat accounts — please try again">
        <source>Failed to refresh WeChat accounts — please try again</source>
        <translation>无法刷新微信账号 — 请重试</translation>
    </message>
    <message id="Failed to refresh Teams bots">
        <source>Failed to refresh Teams bots</source>
        <translation>无法刷新 Teams 机器人</translation>
    </message>
    <message id="Failed to refresh Teams bots — please try again">
        <source>Failed to refresh Teams bots — please try again</source>
        <translation>无法刷新 Teams 机器人 — 请重试</translation>
    </message>
    <message id="Failed to refresh Feishu bots">
        <source>Failed to refresh Feishu bots</source>
        <translation>无法刷新飞书机器人</translation>
    </message>
    <message id="Failed to refresh Feishu bots — please try again">
        <source>Failed to refresh Feishu bots — please try again</source>
        <translation>无法刷新飞书机器人 — 请重试</translation>
    </message>
    <message id="Failed to refresh LINE status">
        <source>Failed to refresh LINE status</source>
        <translation>无法刷新 LINE 状态</translation>
    </message>
    <message id="Failed to refresh LINE status — please try again">
        <source>Failed to refresh LINE status — please try again</source>
        <translation>无法刷新 LINE 状态 — 请重试</translation>
    </message>
    <message id="Create schedule">
        <source>Create schedule</source>
        <translation>创建计划</translation>
    </message>
    <message id="Delete Schedule?">
        <source>Delete Schedule?</source>
        <translation>删除计划？</translation>
    </message>
    <message id="For example:">
        <source>For example:</source>
        <translation>例如：</translation>
    </message>
    <message id="Just tell the AI in chat and it will set up automatic tasks for you.">
        <source>Just tell the AI in chat and it will set up automatic tasks for you.</source>
        <translation>只需在聊天中告诉 AI，它就会为你设置自动任务。</translation>
    </message>
    <message id="Last run: %@">
        <source>Last run: %1</source>
        <translation>上次运行：%1</translation>
    </message>
    <message id="Pause">
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message id="Refresh sessions">
        <source>Refresh sessions</source>
        <translation>刷新会话</translation>
    </message>
    <message id="Resume">
        <source>Resume</source>
        <translation>恢复</translation>
    </message>
    <message id="Schedules.Active">
        <source>Active</source>
        <translation>已启用</translation>
    </message>
    <message id="Schedules.All">
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message id="Schedules.CollapsePrompt">
        <source>Show less</source>
        <translation>收起</translation>
    </message>
    <message id="Schedules.DefaultAgent">
        <source>Default agent</source>
        <translation>默认智能体</translation>
    </message>
    <message id="Schedules.DeleteKeepsSessions">
        <source>The sessions this schedule already produced are kept.</source>
        <translation>此计划已生成的会话将被保留。</translation>
    </message>
    <message id="Schedules.ExampleLine">
        <source>• "%1"</source>
        <translation>• “%1”</translation>
    </message>
    <message id="Schedules.ExpandPrompt">
        <source>Show full prompt</source>
        <translation>显示完整提示</translation>
    </message>
    <message id="Schedules.FreshRun">
        <source>Each run starts fresh</source>
        <translation>每次全新运行</translation>
    </message>
    <message id="Schedules.NeedsRepair">
        <source>Needs repair</source>
        <translation>需要修复</translation>
    </message>
    <message id="Schedules.NextRun">
        <source>Next run %1</source>
        <translation>下次运行 %1</translation>
    </message>
    <message id="Schedules.NoMatches">
        <source>No schedules match.</source>
        <translation>没有匹配的计划。</translation>
    </message>
    <message id="Schedules.NoSessions">
        <source>No sessions yet</source>
        <translation>暂无会话</translation>
    </message>
    <message id="Schedules.NoSessionsHint">
        <source>Sessions appear here after this schedule runs.</source>
        <translation>此计划运行后，会话将显示在这里。</translation>
    </message>
    <message id="Schedules.Paused">
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message id="Schedules.RelatedSessions">
        <source>Related sessions</source>
        <translation>相关会话</translation>
    </message>
    <message id="Schedules.Search">
        <source>Search schedules</source>
        <translation>搜索计划</translation>
    </message>
    <message id="Schedules.SelectTask">
        <source>Select a scheduled task</source>
        <translation>选择一个计划任务</translation>
    </message>
    <message id="Schedules.SessionFilterUnavailable">
        <source>Update required</source>
        <translation>需要更新</translation>
    </message>
    <message id="Schedules.SessionFilterUnavailableHint">
        <source>Update the engine to see the sessions each schedule produced.</source>
        <translation>更新引擎即可查看每个计划生成的会话。</translation>
    </message>
    <message id="Schedules.Stateful">
        <source>Runs share context</source>
        <translation>运行之间共享上下文</translation>
    </message>
    <message id="Schedules.Untitled">
        <source>Untitled schedule</source>
        <translation>未命名计划</translation>
    </message>
    <message id="Set up scheduled tasks">
        <source>Set up scheduled tasks</source>
        <translation>设置计划任务</translation>
    </message>
    <message id="·">
        <source>·</source>
        <translation>·</translation>
    </message>
    <message id="island.row.working">
        <source>Working…</source>
        <translation>正在处理…</translation>
    </message>
    <message id="island.row.needsApproval">
        <source>Needs your approval</source>
        <translation>需要你的批准</translation>
    </message>
    <message id="island.row.needsResponse">
        <source>Needs your answer</source>
        <translation>需要你的回答</translation>
    </message>
    <message id="island.row.finished">
        <source>Finished</source>
        <translation>已完成</translation>
    </message>
    <message id="island.pill.done">
        <source>No tasks running</source>
        <translation>没有正在运行的任务</translation>
    </message>
    <message id="zop.micoff.pill.off">
        <source>Mic off · %1 to restore</source>
        <translation>麦克风已关闭 · 按 %1 恢复</translation>
    </message>
    <message id="zop.micoff.pill.off.click">
        <source>Mic off</source>
        <translation>麦克风已关闭</translation>
    </message>
    <message id="zop.micoff.pill.hint">
        <source>%1 to turn the mic off</source>
        <translation>按 %1 关闭麦克风</translation>
    </message>
    <message id="zop.micoff.hud.off">
        <source>Mic off · %1 to restore</source>
        <translation>麦克风已关闭 · 按 %1 恢复</translation>
    </message>
    <message id="zop.micoff.hud.off.click">
        <source>Mic off · click to restore</source>
        <translation>麦克风已关闭 · 点击恢复</translation>
    </message>
    <message id="zop.micoff.hud.hint">
        <source>%1 to turn the mic off · Esc to end the call</source>
        <translation>按 %1 关闭麦克风 · 按 Esc 结束通话</translation>
    </message>
    <message id="zop.micoff.hud.hint.click">
        <source>Click the mic to turn it off · Esc to end the call</source>
        <translation>点击麦克风将其关闭 · 按 Esc 结束通话</translation>
    </message>
    <message id="zop.hud.end_call">
        <source>End call</source>
        <translation>结束通话</translation>
    </message>
    <message id="island.approval.allow">
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message id="island.approval.deny">
        <source>Deny</source>
        <translation>拒绝</translation>
    </message>
    <message id="island.approval.error">
        <source>Not sent. Try again.</source>
        <translation>无法发送你的决定。请重试。</translation>
    </message>
    <message id="island.question.skipError">
        <source>Couldn’t skip this question. Try again.</source>
        <translation>无法跳过此问题。请重试。</translation>
    </message>
    <message id="island.pending.dismiss">
        <source>Not now</source>
        <translation>稍后</translation>
    </message>
    <message id="island.pending.showAll">
        <source>Show all tasks</source>
        <translation>显示所有任务</translation>
    </message>
    <message id="island.empty">
        <source>No tasks right now</source>
        <translation>目前没有任务</translation>
    </message>
    <message id="island.mute">
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message id="island.unmute">
        <source>Unmute</source>
        <translation>取消静音</translation>
    </message>
    <message id="island.pin">
        <source>Pin</source>
        <translation>固定</translation>
    </message>
    <message id="island.unpin">
        <source>Unpin</source>
        <translation>取消固定</translation>
    </message>
    <message id="island.settings">
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message id="Agent.Create.Unavailable">
        <source>The agent could not be created: the engine is not connected.</source>
        <translation>未连接引擎，无法创建智能体。</translation>
    </message>
    <message id="Agent.Section.Configuration">
        <source>Configuration</source>
        <translation>配置</translation>
    </message>
    <message id="Agent.Section.Examples">
        <source>Examples</source>
        <translation>示例</translation>
    </message>
    <message id="Agent.Section.Profile">
        <source>Profile</source>
        <translation>简介</translation>
    </message>
    <message id="Agent.Section.StarterPrompts">
        <source>Starter prompts</source>
        <translation>入门提示</translation>
    </message>
    <message id="Agent.Bubble.Profile">
        <source>Here&apos;s what I&apos;m good at.</source>
        <translation>这是我擅长的事。</translation>
    </message>
    <message id="Agent.Bubble.StarterPrompts">
        <source>Pick one and I&apos;ll get started.</source>
        <translation>选一个，我马上开始。</translation>
    </message>
    <message id="Agent.Bubble.Chat">
        <source>Let&apos;s chat!</source>
        <translation>来聊聊吧！</translation>
    </message>
    <message id="All">
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message id="Always approve">
        <source>Always approve</source>
        <translation>始终批准</translation>
    </message>
    <message id="Always ask">
        <source>Always ask</source>
        <translation>始终询问</translation>
    </message>
    <message id="Builtin">
        <source>Builtin</source>
        <translation>内置</translation>
    </message>
    <message id="Chat">
        <source>Chat</source>
        <translation>聊天</translation>
    </message>
    <message id="Configuration">
        <source>Configuration</source>
        <translation>配置</translation>
    </message>
    <message id="Copied to clipboard">
        <source>Copied to clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
    <message id="Creating…">
        <source>Creating…</source>
        <translation>正在创建…</translation>
    </message>
    <message id="Custom">
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message id="Customized">
        <source>Customized</source>
        <translation>已自定义</translation>
    </message>
    <message id="Customize.Agents">
        <source>Agents</source>
        <translation>智能体</translation>
    </message>
    <message id="Customize.Commands">
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message id="Customize.MemoryEnabled">
        <source>Memory enabled</source>
        <translation>已启用记忆</translation>
    </message>
    <message id="Customize.Skills">
        <source>Skills</source>
        <translation>技能</translation>
    </message>
    <message id="Customize.WorkforceSummary">
        <source>%1 official · %2 custom · %3 with memory</source>
        <translation>官方 %1 · 自定义 %2 · 有记忆 %3</translation>
    </message>
    <message id="Done">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="Follow user&apos;s language">
        <source>Follow user&apos;s language</source>
        <translation>跟随用户语言</translation>
    </message>
    <message id="Inherit">
        <source>Inherit</source>
        <translation>继承</translation>
    </message>
    <message id="Inherit global default">
        <source>Inherit global default</source>
        <translation>继承全局默认</translation>
    </message>
    <message id="New Agent">
        <source>New Agent</source>
        <translation>新建智能体</translation>
    </message>
    <message id="No matches">
        <source>No matches</source>
        <translation>无匹配项</translation>
    </message>
    <message id="No skills attached">
        <source>No skills attached</source>
        <translation>未附加技能</translation>
    </message>
    <message id="None">
        <source>None</source>
        <translation>无</translation>
    </message>
    <message id="Reset to Default">
        <source>Reset to Default</source>
        <translation>恢复默认</translation>
    </message>
    <message id="View full">
        <source>View full</source>
        <translation>查看全文</translation>
    </message>
    <message id="You&apos;ll configure the system prompt, model, tools, and other settings on the next screen.">
        <source>You&apos;ll configure the system prompt, model, tools, and other settings on the next screen.</source>
        <translation>系统提示、模型、工具等设置将在下一个界面中配置。</translation>
    </message>
    <message id="ClaudeMigrate.Title">
        <source>Import from Claude Code</source>
        <translation>从 Claude Code 导入</translation>
    </message>
    <message id="ClaudeMigrate.Loading">
        <source>Reading your Claude Code setup…</source>
        <translation>正在读取你的 Claude Code 设置…</translation>
    </message>
    <message id="ClaudeMigrate.Cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="ClaudeMigrate.Import">
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message id="ClaudeMigrate.Done">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="ClaudeMigrate.Close">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="ClaudeMigrate.Retry">
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message id="ClaudeMigrate.Preview.StaleNotice">
        <source>Your Claude Code files changed, so this is a new plan. Please review it again.</source>
        <translation>你的 Claude Code 文件已更改，这是新的方案，请再次确认。</translation>
    </message>
    <message id="ClaudeMigrate.Preview.WeWillImport">
        <source>We will import:</source>
        <translation>将导入：</translation>
    </message>
    <message id="ClaudeMigrate.Preview.WeWillSkip">
        <source>We will skip (already present):</source>
        <translation>将跳过（已存在）：</translation>
    </message>
    <message id="ClaudeMigrate.Preview.NoSecretsCopied">
        <source>No secrets are copied. MCP servers that need API keys are imported switched off.</source>
        <translation>不会复制任何密钥。需要 API 密钥的 MCP 服务器将以关闭状态导入。</translation>
    </message>
    <message id="ClaudeMigrate.Category.GlobalRules">
        <source>Global rules (CLAUDE.md)</source>
        <translation>全局规则（CLAUDE.md）</translation>
    </message>
    <message id="ClaudeMigrate.Applying">
        <source>Importing…</source>
        <translation>正在导入…</translation>
    </message>
    <message id="ClaudeMigrate.Applying.DoNotQuit">
        <source>Please keep Vantor open until the import finishes.</source>
        <translation>导入完成前请不要关闭 Vantor。</translation>
    </message>
    <message id="ClaudeMigrate.Result.Title">
        <source>Import complete</source>
        <translation>导入完成</translation>
    </message>
    <message id="ClaudeMigrate.Result.PartialTitle">
        <source>Import partly complete</source>
        <translation>部分导入完成</translation>
    </message>
    <message id="ClaudeMigrate.Result.PartialBanner">
        <source>Some items could not be imported; the rest were.</source>
        <translation>部分项目无法导入，其余已导入。</translation>
    </message>
    <message id="ClaudeMigrate.Imported.Skills">
        <source>Skills</source>
        <translation>技能</translation>
    </message>
    <message id="ClaudeMigrate.Imported.Agents">
        <source>Agents</source>
        <translation>智能体</translation>
    </message>
    <message id="ClaudeMigrate.Imported.Commands">
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message id="ClaudeMigrate.Imported.CommandsAsSkills">
        <source>(as skills)</source>
        <translation>（作为技能）</translation>
    </message>
    <message id="ClaudeMigrate.Imported.GlobalRules">
        <source>Global rules</source>
        <translation>全局规则</translation>
    </message>
    <message id="ClaudeMigrate.Imported.MCPServers">
        <source>MCP servers</source>
        <translation>MCP 服务器</translation>
    </message>
    <message id="ClaudeMigrate.Result.FailedOn %@ %@: %@">
        <source>Failed on %1 %2: %3</source>
        <translation>在 %1 %2 上失败：%3</translation>
    </message>
    <message id="ClaudeMigrate.Result.MCPDisabledHeader">
        <source>Some MCP servers were imported switched off</source>
        <translation>部分 MCP 服务器以关闭状态导入</translation>
    </message>
    <message id="ClaudeMigrate.Result.NeedsAPIKey">
        <source>These need an API key:</source>
        <translation>以下需要 API 密钥：</translation>
    </message>
    <message id="ClaudeMigrate.Result.NeedsReconfig">
        <source>These need to be set up again:</source>
        <translation>以下需要重新设置：</translation>
    </message>
    <message id="ClaudeMigrate.Result.GlobalRulesInherit">
        <source>Your agents now follow your global rules.</source>
        <translation>你的智能体现在会遵循全局规则。</translation>
    </message>
    <message id="ClaudeMigrate.Failed.Title">
        <source>Import failed</source>
        <translation>导入失败</translation>
    </message>
    <message id="ClaudeMigrate.Count.Yes">
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message id="ClaudeMigrate.Count.No">
        <source>No</source>
        <translation>否</translation>
    </message>
    <message id="ClaudeMigrate.Count.Partial %lld/%lld">
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message id="ClaudeMigrate.Error.NothingFound">
        <source>No Claude Code setup was found on this computer.</source>
        <translation>此电脑上未找到 Claude Code 设置。</translation>
    </message>
    <message id="ClaudeMigrate.Error.EngineOutdated">
        <source>Vantor Engine is out of date and can't import yet. Update it and try again.</source>
        <translation>Vantor Engine 版本过旧，暂不支持导入。请更新后重试。</translation>
    </message>
    <message id="ClaudeMigrate.Error.InProgress">
        <source>Another import is already running. Please wait for it to finish.</source>
        <translation>另一个导入正在进行，请等待其完成。</translation>
    </message>
    <message id="ClaudeMigrate.Error.PlanLost">
        <source>The import plan is no longer available. Please try again.</source>
        <translation>导入方案已不可用，请重试。</translation>
    </message>
    <message id="ClaudeMigrate.Error.PlanStaleRetry">
        <source>Your Claude Code files keep changing. Please try again once they settle.</source>
        <translation>你的 Claude Code 文件仍在变化，请稍后重试。</translation>
    </message>
    <message id="ClaudeMigrate.Error.ApplyFailed">
        <source>The import failed:</source>
        <translation>导入失败：</translation>
    </message>
    <message id="ClaudeMigrate.Error.UnknownResult">
        <source>The engine reported an unexpected result</source>
        <translation>引擎返回了意外的结果</translation>
    </message>
    <message id="ClaudeMigrate.Error.Generic">
        <source>Something went wrong. Please try again.</source>
        <translation>出现问题，请重试。</translation>
    </message>
    <message id="Your Claude Code files changed since we previewed.">
        <source>Your Claude Code files changed since we previewed.</source>
        <translation>预览后你的 Claude Code 文件已更改。</translation>
    </message>
    <message id="Import failed: %1">
        <source>Import failed: %1</source>
        <translation>导入失败：%1</translation>
    </message>
    <message id="Daemon error (%1): %2">
        <source>Daemon error (%1): %2</source>
        <translation>守护进程错误 (%1)：%2</translation>
    </message>
    <message id="Nothing found to import from Claude Code.">
        <source>Nothing found to import from Claude Code.</source>
        <translation>未在 Claude Code 中找到可导入的内容。</translation>
    </message>
    <message id="Import plan was lost. Please run preview again.">
        <source>Import plan was lost. Please run preview again.</source>
        <translation>导入方案已丢失，请重新预览。</translation>
    </message>
    <message id="Import plan expired. Please run preview again.">
        <source>Import plan expired. Please run preview again.</source>
        <translation>导入方案已过期，请重新预览。</translation>
    </message>
    <message id="Another import is already running. Please wait.">
        <source>Another import is already running. Please wait.</source>
        <translation>另一个导入正在进行，请稍候。</translation>
    </message>
    <message id="Vantor Engine is out of date and doesn't support import yet.">
        <source>Vantor Engine is out of date and doesn't support import yet.</source>
        <translation>Vantor Engine 版本过旧，尚不支持导入。</translation>
    </message>
    <message id="ClaudeMigrate.Category.Skills.%lld" numerus="yes">
        <source>%n skills</source>
        <translation>
            <numerusform>%n 个技能</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.Agents.%lld" numerus="yes">
        <source>%n agents</source>
        <translation>
            <numerusform>%n 个智能体</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.Commands.%lld" numerus="yes">
        <source>%n commands (as skills)</source>
        <translation>
            <numerusform>%n 个命令（作为技能）</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.MCPServers.%lld" numerus="yes">
        <source>%n MCP servers</source>
        <translation>
            <numerusform>%n 个 MCP 服务器</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.MCPServers.NeedKeys.%lld.%lld" numerus="yes">
        <source>%n MCP servers (%1 need API keys)</source>
        <translation>
            <numerusform>%n 个 MCP 服务器（%1 个需要 API 密钥）</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Result.SkippedHeader %lld" numerus="yes">
        <source>Skipped %n items:</source>
        <translation>
            <numerusform>已跳过 %n 项：</numerusform>
        </translation>
    </message>
    <message id="Working">
        <source>Working</source>
        <translation>处理中</translation>
    </message>
    <message id="Observe">
        <source>Observe</source>
        <translation>观察</translation>
    </message>
    <message id="Focus app">
        <source>Focus app</source>
        <translation>聚焦应用</translation>
    </message>
    <message id="Launch app">
        <source>Launch app</source>
        <translation>启动应用</translation>
    </message>
    <message id="Click">
        <source>Click</source>
        <translation>点击</translation>
    </message>
    <message id="Press">
        <source>Press</source>
        <translation>按下</translation>
    </message>
    <message id="Secondary click">
        <source>Secondary click</source>
        <translation>辅助点按</translation>
    </message>
    <message id="Move pointer">
        <source>Move pointer</source>
        <translation>移动指针</translation>
    </message>
    <message id="Drag">
        <source>Drag</source>
        <translation>拖移</translation>
    </message>
    <message id="Select text">
        <source>Select text</source>
        <translation>选择文本</translation>
    </message>
    <message id="Set value">
        <source>Set value</source>
        <translation>设定值</translation>
    </message>
    <message id="Type text">
        <source>Type text</source>
        <translation>输入文本</translation>
    </message>
    <message id="Press key">
        <source>Press key</source>
        <translation>按键</translation>
    </message>
    <message id="Keyboard shortcut">
        <source>Keyboard shortcut</source>
        <translation>键盘快捷键</translation>
    </message>
    <message id="Scroll">
        <source>Scroll</source>
        <translation>滚动</translation>
    </message>
    <message id="Wait">
        <source>Wait</source>
        <translation>等待</translation>
    </message>
    <message id="Capture">
        <source>Capture</source>
        <translation>截取</translation>
    </message>
    <message id="Inspect image">
        <source>Inspect image</source>
        <translation>检查图像</translation>
    </message>
    <message id="Unknown app">
        <source>Unknown app</source>
        <translation>未知应用</translation>
    </message>
    <message id="Computer">
        <source>Computer</source>
        <translation>电脑</translation>
    </message>
    <message id="Projects.Editor.CreateTitle">
        <source>New Project</source>
        <translation>新建项目</translation>
    </message>
    <message id="Projects.Editor.EditTitle">
        <source>Edit Project</source>
        <translation>编辑项目</translation>
    </message>
    <message id="Projects.Editor.Name">
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message id="Projects.Editor.NamePlaceholder">
        <source>Project name</source>
        <translation>项目名称</translation>
    </message>
    <message id="Projects.Editor.Description">
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message id="Projects.Editor.DescriptionPlaceholder">
        <source>What is this project about?</source>
        <translation>这个项目是关于什么的？</translation>
    </message>
    <message id="Projects.Editor.ThemeColor">
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message id="Projects.Editor.CustomColor">
        <source>Custom color</source>
        <translation>自定义颜色</translation>
    </message>
    <message id="Projects.Editor.Icon">
        <source>Icon</source>
        <translation>图标</translation>
    </message>
    <message id="Projects.Editor.Instructions">
        <source>Instructions</source>
        <translation>指令</translation>
    </message>
    <message id="Projects.Editor.InstructionsCaption">
        <source>Every task in this project follows these instructions.</source>
        <translation>此项目中的每个任务都会遵循这些指令。</translation>
    </message>
    <message id="Projects.Editor.Memory">
        <source>Memory</source>
        <translation>记忆</translation>
    </message>
    <message id="Projects.Editor.MemoryCaption">
        <source>What the agent remembers about this project. You can correct it here.</source>
        <translation>智能体记住的关于此项目的内容。你可以在这里修改。</translation>
    </message>
    <message id="Projects.Editor.Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="Projects.Editor.Saving">
        <source>Saving…</source>
        <translation>正在保存…</translation>
    </message>
    <message id="Projects.Editor.SaveFailed">
        <source>The project could not be saved.</source>
        <translation>无法保存项目。</translation>
    </message>
    <message id="Projects.Delete.Title">
        <source>Delete Project?</source>
        <translation>删除项目？</translation>
    </message>
    <message id="Projects.Delete.Message">
        <source>“%1” will be deleted. Its chats stay, outside any project.</source>
        <translation>将删除“%1”。其中的对话会保留，但不再属于任何项目。</translation>
    </message>
    <message id="Projects.Delete.Confirm">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="Projects.Delete.Toast">
        <source>Project deleted</source>
        <translation>项目已删除</translation>
    </message>
    <message id="Projects.New">
        <source>New Project</source>
        <translation>新建项目</translation>
    </message>
    <message id="Projects.Empty.Title">
        <source>No projects yet</source>
        <translation>还没有项目</translation>
    </message>
    <message id="Projects.Empty.Subtitle">
        <source>Group related chats with shared instructions and memory.</source>
        <translation>用共享的指令和记忆把相关对话归为一组。</translation>
    </message>
    <message id="Projects.LoadFailed">
        <source>Projects could not be loaded</source>
        <translation>无法加载项目</translation>
    </message>
    <message id="Projects.Move.NoMatches">
        <source>No matching projects</source>
        <translation>没有匹配的项目</translation>
    </message>
    <message id="Projects.Move.SearchPlaceholder">
        <source>Search projects</source>
        <translation>搜索项目</translation>
    </message>
    <message id="Projects.Detail.SelectPrompt">
        <source>Select a project</source>
        <translation>请选择一个项目</translation>
    </message>
    <message id="Projects.Card.ChatCount" numerus="yes">
        <source>%Ln chats</source>
        <translation>
            <numerusform>%Ln 个对话</numerusform>
        </translation>
    </message>
    <message id="Active hours">
        <source>Active hours</source>
        <translation>活跃时段</translation>
    </message>
    <message id="Add Command">
        <source>Add Command</source>
        <translation>添加命令</translation>
    </message>
    <message id="Add Watch Path">
        <source>Add Watch Path</source>
        <translation>添加监视路径</translation>
    </message>
    <message id="Agent default">
        <source>Agent default</source>
        <translation>智能体默认</translation>
    </message>
    <message id="Agent reacts to file changes in these directories. Glob is optional (empty = all files).">
        <source>Agent reacts to file changes in these directories. Glob is optional (empty = all files).</source>
        <translation>智能体会响应这些目录中的文件变化。Glob 可选（留空 = 所有文件）。</translation>
    </message>
    <message id="Agent-scoped slash commands. Name becomes /name in chat.">
        <source>Agent-scoped slash commands. Name becomes /name in chat.</source>
        <translation>仅属于此智能体的斜杠命令。名称在聊天中变为 /name。</translation>
    </message>
    <message id="Allow list">
        <source>Allow list</source>
        <translation>允许列表</translation>
    </message>
    <message id="Always replies in the user&apos;s language, even if the global default is locked">
        <source>Always replies in the user&apos;s language, even if the global default is locked</source>
        <translation>即使全局默认已锁定，也始终使用用户的语言回复</translation>
    </message>
    <message id="Balanced">
        <source>Balanced</source>
        <translation>均衡</translation>
    </message>
    <message id="Browse…">
        <source>Browse…</source>
        <translation>浏览…</translation>
    </message>
    <message id="Choose Avatar">
        <source>Choose Avatar</source>
        <translation>选择头像</translation>
    </message>
    <message id="Choose a directory to watch for file changes">
        <source>Choose a directory to watch for file changes</source>
        <translation>选择要监视文件变化的目录</translation>
    </message>
    <message id="Choose avatar image">
        <source>Choose avatar image</source>
        <translation>选择头像图片</translation>
    </message>
    <message id="Choose the MCP servers this agent can use.">
        <source>Choose the MCP servers this agent can use.</source>
        <translation>选择此智能体可以使用的 MCP 服务器。</translation>
    </message>
    <message id="Choose which skills this agent can use.">
        <source>Choose which skills this agent can use.</source>
        <translation>选择此智能体可以使用的技能。</translation>
    </message>
    <message id="Colors">
        <source>Colors</source>
        <translation>颜色</translation>
    </message>
    <message id="Deep">
        <source>Deep</source>
        <translation>深入</translation>
    </message>
    <message id="Deny list">
        <source>Deny list</source>
        <translation>拒绝列表</translation>
    </message>
    <message id="Effort">
        <source>Effort</source>
        <translation>推理强度</translation>
    </message>
    <message id="Effort.Light">
        <source>Light</source>
        <translation>轻度</translation>
    </message>
    <message id="Enabled">
        <source>Enabled</source>
        <translation>已启用</translation>
    </message>
    <message id="Filter skills">
        <source>Filter skills</source>
        <translation>筛选技能</translation>
    </message>
    <message id="Goals (HEARTBEAT.md)">
        <source>Goals (HEARTBEAT.md)</source>
        <translation>目标（HEARTBEAT.md）</translation>
    </message>
    <message id="Images">
        <source>Images</source>
        <translation>图片</translation>
    </message>
    <message id="Inherit all">
        <source>Inherit all</source>
        <translation>全部继承</translation>
    </message>
    <message id="Inherit global servers">
        <source>Inherit global servers</source>
        <translation>继承全局服务器</translation>
    </message>
    <message id="Inherit uses global setting. Override controls whether this agent asks before running tools.">
        <source>Inherit uses global setting. Override controls whether this agent asks before running tools.</source>
        <translation>“继承”使用全局设置。覆盖后可控制此智能体在运行工具前是否询问。</translation>
    </message>
    <message id="Inheriting global default">
        <source>Inheriting global default</source>
        <translation>正在继承全局默认值</translation>
    </message>
    <message id="Interval">
        <source>Interval</source>
        <translation>间隔</translation>
    </message>
    <message id="Large">
        <source>Large</source>
        <translation>大型</translation>
    </message>
    <message id="Large tier info">
        <source>Large tier info</source>
        <translation>大型档位说明</translation>
    </message>
    <message id="Large uses a stronger model: higher quality, higher cost.">
        <source>Large uses a stronger model: higher quality, higher cost.</source>
        <translation>大型使用更强的模型：质量更高，成本也更高。</translation>
    </message>
    <message id="Max">
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message id="Medium">
        <source>Medium</source>
        <translation>中型</translation>
    </message>
    <message id="Mode">
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message id="No MCP servers enabled — add them in Integrations › MCP">
        <source>No MCP servers enabled — add them in Integrations › MCP</source>
        <translation>没有已启用的 MCP 服务器 — 请在集成 › MCP 中添加</translation>
    </message>
    <message id="No folder selected">
        <source>No folder selected</source>
        <translation>未选择文件夹</translation>
    </message>
    <message id="No skills installed — install skills from the Skills page">
        <source>No skills installed — install skills from the Skills page</source>
        <translation>未安装技能 — 请在技能页面安装</translation>
    </message>
    <message id="No skills match “%1”">
        <source>No skills match “%1”</source>
        <translation>没有与“%1”匹配的技能</translation>
    </message>
    <message id="No skills selected">
        <source>No skills selected</source>
        <translation>未选择技能</translation>
    </message>
    <message id="Ongoing goals and priorities. If empty, heartbeat runs are skipped.">
        <source>Ongoing goals and priorities. If empty, heartbeat runs are skipped.</source>
        <translation>持续的目标和优先事项。若为空，将跳过心跳运行。</translation>
    </message>
    <message id="Point to specific project folders, not broad directories like ~/Code. Large trees with node_modules or build artifacts can exhaust system resources.">
        <source>Point to specific project folders, not broad directories like ~/Code. Large trees with node_modules or build artifacts can exhaust system resources.</source>
        <translation>请指向具体的项目文件夹，而不是 ~/Code 这样的宽泛目录。包含 node_modules 或构建产物的大型目录树可能耗尽系统资源。</translation>
    </message>
    <message id="Remove">
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message id="ResponseDetail.Balanced">
        <source>Balanced</source>
        <translation>均衡</translation>
    </message>
    <message id="ResponseDetail.Concise">
        <source>Concise</source>
        <translation>简洁</translation>
    </message>
    <message id="ResponseDetail.Detailed">
        <source>Detailed</source>
        <translation>详细</translation>
    </message>
    <message id="ResponseDetail.Title">
        <source>Response detail</source>
        <translation>回复详细程度</translation>
    </message>
    <message id="Select Skills…">
        <source>Select Skills…</source>
        <translation>选择技能…</translation>
    </message>
    <message id="Small">
        <source>Small</source>
        <translation>小型</translation>
    </message>
    <message id="Upload Image">
        <source>Upload Image</source>
        <translation>上传图片</translation>
    </message>
    <message id="e.g. *.go">
        <source>e.g. *.go</source>
        <translation>例如 *.go</translation>
    </message>
    <message id="name">
        <source>name</source>
        <translation>名称</translation>
    </message>
    <message id="prompt template">
        <source>prompt template</source>
        <translation>提示词模板</translation>
    </message>
    <message id="Tier">
        <source>Tier</source>
        <translation>档位</translation>
    </message>
    <message id="Loading…">
        <source>Loading…</source>
        <translation>加载中…</translation>
    </message>
    <message id="Loading">
        <source>Loading</source>
        <translation>加载中</translation>
    </message>
    <message id="Connected">
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message id="Not connected">
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message id="Idle">
        <source>Idle</source>
        <translation>空闲</translation>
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
        <translation>飞书</translation>
    </message>
    <message id="WeCom">
        <source>WeCom</source>
        <translation>企业微信</translation>
    </message>
    <message id="WeChat">
        <source>WeChat</source>
        <translation>微信</translation>
    </message>
    <message id="Microsoft Teams">
        <source>Microsoft Teams</source>
        <translation>Microsoft Teams</translation>
    </message>
    <message id="Map Slack channels to agents">
        <source>Map Slack channels to agents</source>
        <translation>将 Slack 频道映射到智能体</translation>
    </message>
    <message id="Link your LINE account">
        <source>Link your LINE account</source>
        <translation>关联您的 LINE 账号</translation>
    </message>
    <message id="Register Lark bots for group chats">
        <source>Register Lark bots for group chats</source>
        <translation>为群聊注册 Lark 机器人</translation>
    </message>
    <message id="Register Feishu bots for group chats">
        <source>Register Feishu bots for group chats</source>
        <translation>为群聊注册飞书机器人</translation>
    </message>
    <message id="Register WeCom smart bots">
        <source>Register WeCom smart bots</source>
        <translation>注册企业微信智能机器人</translation>
    </message>
    <message id="Scan to link your personal WeChat">
        <source>Scan to link your personal WeChat</source>
        <translation>扫码关联您的个人微信</translation>
    </message>
    <message id="Connect Teams conversations to agents">
        <source>Connect Teams conversations to agents</source>
        <translation>将 Teams 会话连接到智能体</translation>
    </message>
    <message id="Waiting for OAuth…">
        <source>Waiting for OAuth…</source>
        <translation>正在等待 OAuth…</translation>
    </message>
    <message id="Connecting">
        <source>Connecting</source>
        <translation>连接中</translation>
    </message>
    <message id="Unavailable">
        <source>Unavailable</source>
        <translation>不可用</translation>
    </message>
    <message id="Checking status…">
        <source>Checking status…</source>
        <translation>正在检查状态…</translation>
    </message>
    <message id="1 workspace">
        <source>1 workspace</source>
        <translation>1 个工作区</translation>
    </message>
    <message id="%d workspaces">
        <source>%d workspaces</source>
        <translation>%d 个工作区</translation>
    </message>
    <message id="1 connection">
        <source>1 connection</source>
        <translation>1 个连接</translation>
    </message>
    <message id="%d connections">
        <source>%d connections</source>
        <translation>%d 个连接</translation>
    </message>
    <message id="1 bot">
        <source>1 bot</source>
        <translation>1 个机器人</translation>
    </message>
    <message id="%d bots">
        <source>%d bots</source>
        <translation>%d 个机器人</translation>
    </message>
    <message id="1 account">
        <source>1 account</source>
        <translation>1 个账号</translation>
    </message>
    <message id="%d accounts">
        <source>%d accounts</source>
        <translation>%d 个账号</translation>
    </message>
    <message id="1 conversation">
        <source>1 conversation</source>
        <translation>1 个会话</translation>
    </message>
    <message id="%d conversations">
        <source>%d conversations</source>
        <translation>%d 个会话</translation>
    </message>
    <message id="Default agent">
        <source>Default agent</source>
        <translation>默认智能体</translation>
    </message>
    <message id="Channels refreshed">
        <source>Channels refreshed</source>
        <translation>频道已刷新</translation>
    </message>
    <message id="Failed to refresh channels">
        <source>Failed to refresh channels</source>
        <translation>无法刷新频道</translation>
    </message>
    <message id="Bot deleted">
        <source>Bot deleted</source>
        <translation>机器人已删除</translation>
    </message>
    <message id="Failed to delete bot">
        <source>Failed to delete bot</source>
        <translation>无法删除机器人</translation>
    </message>
    <message id="Failed to delete bot — please try again">
        <source>Failed to delete bot — please try again</source>
        <translation>无法删除机器人 — 请重试</translation>
    </message>
    <message id="Failed to delete WeCom bot">
        <source>Failed to delete WeCom bot</source>
        <translation>无法删除企业微信机器人</translation>
    </message>
    <message id="Failed to delete WeCom bot — please try again">
        <source>Failed to delete WeCom bot — please try again</source>
        <translation>无法删除企业微信机器人 — 请重试</translation>
    </message>
    <message id="WeCom bot deleted">
        <source>WeCom bot deleted</source>
        <translation>企业微信机器人已删除</translation>
    </message>
    <message id="Failed to disconnect WeChat account">
        <source>Failed to disconnect WeChat account</source>
        <translation>无法断开微信账号</translation>
    </message>
    <message id="Failed to disconnect WeChat account — please try again">
        <source>Failed to disconnect WeChat account — please try again</source>
        <translation>无法断开微信账号 — 请重试</translation>
    </message>
    <message id="WeChat account disconnected">
        <source>WeChat account disconnected</source>
        <translation>微信账号已断开</translation>
    </message>
    <message id="Failed to delete Teams bot">
        <source>Failed to delete Teams bot</source>
        <translation>无法删除 Teams 机器人</translation>
    </message>
    <message id="Failed to delete Teams bot — please try again">
        <source>Failed to delete Teams bot — please try again</source>
        <translation>无法删除 Teams 机器人 — 请重试</translation>
    </message>
    <message id="Teams bot deleted">
        <source>Teams bot deleted</source>
        <translation>Teams 机器人已删除</translation>
    </message>
    <message id="Failed to disconnect Teams conversation">
        <source>Failed to disconnect Teams conversation</source>
        <translation>无法断开 Teams 会话</translation>
    </message>
    <message id="Failed to disconnect Teams conversation — please try again">
        <source>Failed to disconnect Teams conversation — please try again</source>
        <translation>无法断开 Teams 会话 — 请重试</translation>
    </message>
    <message id="Teams conversation disconnected">
        <source>Teams conversation disconnected</source>
        <translation>Teams 会话已断开</translation>
    </message>
    <message id="Failed to disconnect LINE">
        <source>Failed to disconnect LINE</source>
        <translation>无法断开 LINE</translation>
    </message>
    <message id="Failed to disconnect LINE — please try again">
        <source>Failed to disconnect LINE — please try again</source>
        <translation>无法断开 LINE — 请重试</translation>
    </message>
    <message id="LINE disconnected">
        <source>LINE disconnected</source>
        <translation>LINE 已断开</translation>
    </message>
    <message id="Loading channels…">
        <source>Loading channels…</source>
        <translation>正在加载频道…</translation>
    </message>
    <message id="No channels found">
        <source>No channels found</source>
        <translation>未找到频道</translation>
    </message>
    <message id="bot not in channel">
        <source>bot not in channel</source>
        <translation>机器人不在频道中</translation>
    </message>
    <message id="Set agent">
        <source>Set agent</source>
        <translation>设置智能体</translation>
    </message>
    <message id="Disconnect">
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message id="Refresh">
        <source>Refresh</source>
        <extracomment>Refresh Slack channels button</extracomment>
        <translation>刷新</translation>
    </message>
    <message id="Add Workspace">
        <source>Add Workspace</source>
        <translation>添加工作区</translation>
    </message>
    <message id="Connect Workspace">
        <source>Connect Workspace</source>
        <translation>连接工作区</translation>
    </message>
    <message id="Delete bot?">
        <source>Delete bot?</source>
        <translation>删除机器人？</translation>
    </message>
    <message id="This removes the bot install and stops inbound subscriptions for it.">
        <source>This removes the bot install and stops inbound subscriptions for it.</source>
        <translation>这将移除该机器人的安装并停止其入站订阅。</translation>
    </message>
    <message id="Disconnect workspace?">
        <source>Disconnect workspace?</source>
        <translation>断开工作区？</translation>
    </message>
    <message id="This will remove the Slack connection and all channel mappings for this workspace.">
        <source>This will remove the Slack connection and all channel mappings for this workspace.</source>
        <translation>这将移除此工作区的 Slack 连接及所有频道映射。</translation>
    </message>
    <message id="Disconnect Feishu workspace?">
        <source>Disconnect Feishu workspace?</source>
        <translation>断开飞书工作区？</translation>
    </message>
    <message id="This will remove the Feishu connection and all channel mappings for this workspace.">
        <source>This will remove the Feishu connection and all channel mappings for this workspace.</source>
        <translation>这将移除此工作区的飞书连接及所有频道映射。</translation>
    </message>
    <message id="Delete WeCom bot?">
        <source>Delete WeCom bot?</source>
        <translation>删除企业微信机器人？</translation>
    </message>
    <message id="This removes the bot install and stops inbound WeCom subscriptions for it.">
        <source>This removes the bot install and stops inbound WeCom subscriptions for it.</source>
        <translation>这将移除该机器人的安装并停止其企业微信入站订阅。</translation>
    </message>
    <message id="Disconnect WeChat account?">
        <source>Disconnect WeChat account?</source>
        <translation>断开微信账号？</translation>
    </message>
    <message id="This unlinks the WeChat account and stops inbound messages for it. You can reconnect anytime.">
        <source>This unlinks the WeChat account and stops inbound messages for it. You can reconnect anytime.</source>
        <translation>这将解除微信账号的关联并停止其入站消息。您可以随时重新连接。</translation>
    </message>
    <message id="Delete Teams bot?">
        <source>Delete Teams bot?</source>
        <translation>删除 Teams 机器人？</translation>
    </message>
    <message id="This removes the bot registration and disconnects every Teams conversation bound to it.">
        <source>This removes the bot registration and disconnects every Teams conversation bound to it.</source>
        <translation>这将移除该机器人的注册，并断开与其绑定的所有 Teams 会话。</translation>
    </message>
    <message id="Disconnect conversation?">
        <source>Disconnect conversation?</source>
        <translation>断开会话？</translation>
    </message>
    <message id="Messages from this Teams conversation will no longer reach Vantor. You can reconnect anytime.">
        <source>Messages from this Teams conversation will no longer reach Vantor. You can reconnect anytime.</source>
        <translation>此 Teams 会话的消息将不再发送到 Vantor。您可以随时重新连接。</translation>
    </message>
    <message id="Disconnect LINE?">
        <source>Disconnect LINE?</source>
        <translation>断开 LINE？</translation>
    </message>
    <message id="This unlinks your LINE account from Vantor. You can reconnect anytime.">
        <source>This unlinks your LINE account from Vantor. You can reconnect anytime.</source>
        <translation>这将解除您的 LINE 账号与 Vantor 的关联。您可以随时重新连接。</translation>
    </message>
    <message id="Billing is still connecting. Please try again.">
        <source>Billing is still connecting. Please try again.</source>
        <translation>账单服务仍在连接中，请重试。</translation>
    </message>
    <message id="Received an invalid billing URL from the server.">
        <source>Received an invalid billing URL from the server.</source>
        <translation>从服务器收到了无效的账单链接。</translation>
    </message>
    <message id="Received an invalid billing response from the server.">
        <source>Received an invalid billing response from the server.</source>
        <translation>从服务器收到了无效的账单响应。</translation>
    </message>
    <message id="Upgraded to %1">
        <source>Upgraded to %1</source>
        <translation>已升级到 %1</translation>
    </message>
    <message id="Plan changed to %1">
        <source>Plan changed to %1</source>
        <translation>套餐已更改为 %1</translation>
    </message>
    <message id="Downgrade to %1 scheduled — you stay on %2 until your current period ends">
        <source>Downgrade to %1 scheduled — you stay on %2 until your current period ends</source>
        <translation>已安排降级到 %1 — 当前周期结束前你仍使用 %2</translation>
    </message>
    <message id="Downgrade cancelled — staying on %1">
        <source>Downgrade cancelled — staying on %1</source>
        <translation>已取消降级 — 继续使用 %1</translation>
    </message>
    <message id="You're already on the %1 plan">
        <source>You're already on the %1 plan</source>
        <translation>你已在使用 %1 套餐</translation>
    </message>
    <message id="Switched to %1 — the prorated difference was charged to your card">
        <source>Switched to %1 — the prorated difference was charged to your card</source>
        <translation>已切换到 %1 — 按比例计算的差额已从你的卡中扣除</translation>
    </message>
    <message id="We couldn't complete that just now. Please try again later.">
        <source>We couldn't complete that just now. Please try again later.</source>
        <translation>暂时无法完成此操作，请稍后再试。</translation>
    </message>
    <message id="Credits added to your balance">
        <source>Credits added to your balance</source>
        <translation>额度已添加到你的余额</translation>
    </message>
    <message id="A saved card is required. Complete a credit purchase first to enable auto-refill.">
        <source>A saved card is required. Complete a credit purchase first to enable auto-refill.</source>
        <translation>需要已保存的银行卡。请先完成一次额度购买，再开启自动充值。</translation>
    </message>
    <message id="No billing account is linked to this subscription. Please contact support.">
        <source>No billing account is linked to this subscription. Please contact support.</source>
        <translation>此订阅未关联账单账户，请联系支持团队。</translation>
    </message>
    <message id="Disconnecting…">
        <source>Disconnecting…</source>
        <translation>正在断开连接…</translation>
    </message>
    <message id="Update the engine to connect">
        <source>Update the engine to connect</source>
        <translation>请更新引擎以进行连接</translation>
    </message>
    <message id="Connected, syncing tools…">
        <source>Connected, syncing tools…</source>
        <translation>已连接，正在同步工具…</translation>
    </message>
    <message id="Disconnected, syncing tools…">
        <source>Disconnected, syncing tools…</source>
        <translation>已断开，正在同步工具…</translation>
    </message>
    <message id="Connected, tools not ready">
        <source>Connected, tools not ready</source>
        <translation>已连接，工具尚未就绪</translation>
    </message>
    <message id="Disconnected, tools refresh pending">
        <source>Disconnected, tools refresh pending</source>
        <translation>已断开，工具刷新待完成</translation>
    </message>
    <message id="Access revoked — reconnect">
        <source>Access revoked — reconnect</source>
        <translation>访问已被撤销 — 请重新连接</translation>
    </message>
    <message id="Authorization declined — reconnect">
        <source>Authorization declined — reconnect</source>
        <translation>授权被拒绝 — 请重新连接</translation>
    </message>
    <message id="Authorization timed out — reconnect">
        <source>Authorization timed out — reconnect</source>
        <translation>授权超时 — 请重新连接</translation>
    </message>
    <message id="Authorization cancelled — reconnect">
        <source>Authorization cancelled — reconnect</source>
        <translation>授权已取消 — 请重新连接</translation>
    </message>
    <message id="Authorization incomplete — reconnect">
        <source>Authorization incomplete — reconnect</source>
        <translation>授权未完成 — 请重新连接</translation>
    </message>
    <message id="Connection failed — reconnect">
        <source>Connection failed — reconnect</source>
        <translation>连接失败 — 请重新连接</translation>
    </message>
    <message id="Waiting for authorization…">
        <source>Waiting for authorization…</source>
        <translation>正在等待授权…</translation>
    </message>
    <message id="Ready">
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message id="Authorization pending…">
        <source>Authorization pending…</source>
        <translation>授权待处理…</translation>
    </message>
    <message id="Integration disconnected">
        <source>Integration disconnected</source>
        <translation>已断开集成</translation>
    </message>
    <message id="Reconnect">
        <source>Reconnect</source>
        <translation>重新连接</translation>
    </message>
    <message id="Request error — please update the app and try again">
        <source>Request error — please update the app and try again</source>
        <translation>请求错误 — 请更新应用后重试</translation>
    </message>
    <message id="Already connected — disconnect first, then reconnect">
        <source>Already connected — disconnect first, then reconnect</source>
        <translation>已连接 — 请先断开再重新连接</translation>
    </message>
    <message id="Internal server error — please try again later">
        <source>Internal server error — please try again later</source>
        <translation>服务器内部错误 — 请稍后重试</translation>
    </message>
    <message id="Connection service error — please try again later">
        <source>Connection service error — please try again later</source>
        <translation>连接服务错误 — 请稍后重试</translation>
    </message>
    <message id="Connection failed — please try again later">
        <source>Connection failed — please try again later</source>
        <translation>连接失败 — 请稍后重试</translation>
    </message>
    <message id="Required">
        <source>Required</source>
        <translation>必填</translation>
    </message>
    <message id="Store address">
        <source>Store address</source>
        <translation>商店地址</translation>
    </message>
    <message id="Salesforce address">
        <source>Salesforce address</source>
        <translation>Salesforce 地址</translation>
    </message>
    <message id="Site address">
        <source>Site address</source>
        <translation>站点地址</translation>
    </message>
    <message id="That doesn&apos;t look like a Shopify store address — paste the URL from your Shopify admin">
        <source>That doesn&apos;t look like a Shopify store address — paste the URL from your Shopify admin</source>
        <translation>这看起来不像 Shopify 商店地址 — 请粘贴 Shopify 后台中的网址</translation>
    </message>
    <message id="That doesn&apos;t look like a Salesforce address — paste the URL from your Salesforce address bar">
        <source>That doesn&apos;t look like a Salesforce address — paste the URL from your Salesforce address bar</source>
        <translation>这看起来不像 Salesforce 地址 — 请粘贴 Salesforce 地址栏中的网址</translation>
    </message>
    <message id="That doesn&apos;t look like an Atlassian site address — paste the URL from your browser">
        <source>That doesn&apos;t look like an Atlassian site address — paste the URL from your browser</source>
        <translation>这看起来不像 Atlassian 站点地址 — 请粘贴浏览器中的网址</translation>
    </message>
    <message id="Paste your Shopify admin URL — admin.shopify.com/store/… or yourstore.myshopify.com both work">
        <source>Paste your Shopify admin URL — admin.shopify.com/store/… or yourstore.myshopify.com both work</source>
        <translation>粘贴 Shopify 后台网址 — admin.shopify.com/store/… 或 yourstore.myshopify.com 均可</translation>
    </message>
    <message id="Paste the URL from your Salesforce address bar — acme.lightning.force.com and acme.my.salesforce.com both work">
        <source>Paste the URL from your Salesforce address bar — acme.lightning.force.com and acme.my.salesforce.com both work</source>
        <translation>粘贴 Salesforce 地址栏中的网址 — acme.lightning.force.com 或 acme.my.salesforce.com 均可</translation>
    </message>
    <message id="Paste your Atlassian site URL — acme.atlassian.net/…">
        <source>Paste your Atlassian site URL — acme.atlassian.net/…</source>
        <translation>粘贴 Atlassian 站点网址 — acme.atlassian.net/…</translation>
    </message>
    <message id="Voice.AXWarn.Title">
        <source>Voice shortcuts unavailable</source>
        <translation>语音快捷键不可用</translation>
    </message>
    <message id="Voice.AXWarn.Body">
        <source>Double-tap and Esc work only while the Vantor Dadeziz window is active.</source>
        <translation>仅当 Vantor Dadeziz 窗口处于活动状态时，双击和 Esc 才有效。</translation>
    </message>
    <message id="Voice.Paused.Title">
        <source>Vantor Voice paused</source>
        <translation>Vantor Voice 已暂停</translation>
    </message>
    <message id="Voice.Paused.Body">
        <source>The voice engine failed to start several times, so voice was paused. Turn Vantor Voice off and back on in Settings to try again.</source>
        <translation>语音引擎多次启动失败，因此语音已暂停。请在设置中关闭并重新打开 Vantor Voice 以重试。</translation>
    </message>
    <message id="Voice.MicSilent.Title">
        <source>Vantor can't hear you</source>
        <translation>Vantor 听不到你的声音</translation>
    </message>
    <message id="Voice.MicSilent.Body">
        <source>Your microphone isn't sending any audio. Check that it is connected and not muted.</source>
        <translation>你的麦克风没有传来任何声音。请检查它是否已连接且未静音。</translation>
    </message>
    <message id="zop.micoff.bloom.hint">
        <source>%1 to turn the mic off · Esc ends</source>
        <translation>%1 关闭麦克风 · Esc 结束</translation>
    </message>
    <message id="zop.micoff.bloom.restored">
        <source>Microphone back on</source>
        <translation>麦克风已重新打开</translation>
    </message>
    <message id="zop.mic.consent.title">
        <source>Use the microphone for voice calls?</source>
        <translation>要在语音通话中使用麦克风吗？</translation>
    </message>
    <message id="zop.mic.consent.body">
        <source>Vantor Dadeziz records your voice only during a call and sends it to the voice engine on this computer.</source>
        <translation>Vantor Dadeziz 仅在通话期间录制你的声音，并将其发送到这台电脑上的语音引擎。</translation>
    </message>
    <message id="Paused">
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message id="Taking over…">
        <source>Taking over…</source>
        <translation>正在接管…</translation>
    </message>
    <message id="Resuming…">
        <source>Resuming…</source>
        <translation>正在继续…</translation>
    </message>
    <message id="Pausing…">
        <source>Pausing…</source>
        <translation>正在暂停…</translation>
    </message>
    <message id="meeting.start.blocked.declined">
        <source>The meeting was not recorded. Starting a recording asks again.</source>
        <translation>会议未被录制。开始录制时会再次询问。</translation>
    </message>
    <message id="meeting.consent.body">
        <source>A meeting recording captures your microphone and the sound this computer plays, such as the other people on a call. Recordings stay on this computer until they are transcribed into notes.</source>
        <translation>会议录音会录制你的麦克风以及这台电脑播放的声音（例如通话中其他人的声音）。录音在转写成笔记之前一直保存在这台电脑上。</translation>
    </message>
    <message id="meeting.consent.title">
        <source>Record meetings?</source>
        <translation>录制会议？</translation>
    </message>
    <message id="quickbar.ax.prompt %1">
        <source>What is on my screen in %1?</source>
        <translation>请说明 %1 中显示的内容。</translation>
    </message>
    <message id="quickbar.error.windowUnavailable">
        <source>That window could not be found. Bring it up on screen and try again.</source>
        <translation>找不到该窗口。请将它显示在屏幕上后重试。</translation>
    </message>
    <message id="quickbar.error.engineStarting">
        <source>The engine is still starting. Try again in a moment.</source>
        <translation>引擎仍在启动。请稍后重试。</translation>
    </message>
    <message id="quickbar.error.screenshotFailed">
        <source>The screenshot could not be taken.</source>
        <translation>无法截取屏幕截图。</translation>
    </message>
    <message id="quickbar.placeholder">
        <source>Ask anything…</source>
        <translation>有问题尽管问…</translation>
    </message>
    <message id="quickbar.dragToScreenshot">
        <source>Drag to take a screenshot</source>
        <translation>拖动以截取屏幕截图</translation>
    </message>
    <message id="quickbar.esc.clear">
        <source>to clear</source>
        <translation>清除</translation>
    </message>
    <message id="quickbar.exit">
        <source>to close</source>
        <translation>关闭</translation>
    </message>
    <message id="Save &amp; Apply">
        <source>Save &amp; Apply</source>
        <translation>保存并应用</translation>
    </message>
    <message id="These settings apply to all agents">
        <source>These settings apply to all agents</source>
        <translation>这些设置适用于所有智能体</translation>
    </message>
    <message id="Instructions, approval mode, and access control.">
        <source>Instructions, approval mode, and access control.</source>
        <translation>指令、审批模式和访问控制。</translation>
    </message>
    <message id="Global Instructions">
        <source>Global Instructions</source>
        <translation>全局指令</translation>
    </message>
    <message id="Applies to every agent, including specialist agents like `explorer` and `reviewer`. Use for org-wide policy you want enforced everywhere (tone, security rules, code style). Agent-specific persona goes in each named agent&#x27;s own editor.">
        <source>Applies to every agent, including specialist agents like `explorer` and `reviewer`. Use for org-wide policy you want enforced everywhere (tone, security rules, code style). Agent-specific persona goes in each named agent's own editor.</source>
        <translation>适用于所有智能体，包括 `explorer` 和 `reviewer` 等专业智能体。用于希望在各处强制执行的组织级策略（语气、安全规则、代码风格）。各智能体的专属人设请在其自己的编辑器中设置。</translation>
    </message>
    <message id="Auto-approve tool calls">
        <source>Auto-approve tool calls</source>
        <translation>自动批准工具调用</translation>
    </message>
    <message id="When enabled, agents run tools without asking. Blocked commands and permission rules still apply.">
        <source>When enabled, agents run tools without asking. Blocked commands and permission rules still apply.</source>
        <translation>启用后，智能体将直接运行工具而不询问。被阻止的命令和权限规则仍然适用。</translation>
    </message>
    <message id="Default model and access control">
        <source>Default model and access control</source>
        <translation>默认模型和访问控制</translation>
    </message>
    <message id="Default Reply Language">
        <source>Default Reply Language</source>
        <translation>默认回复语言</translation>
    </message>
    <message id="Agents reply in whatever language each user writes in">
        <source>Agents reply in whatever language each user writes in</source>
        <translation>智能体会使用每位用户书写的语言回复</translation>
    </message>
    <message id="Default Model">
        <source>Default Model</source>
        <translation>默认模型</translation>
    </message>
    <message id="Alt-click for developer routing">
        <source>Alt-click for developer routing</source>
        <translation>Alt+点击打开开发者路由</translation>
    </message>
    <message id="Exact model">
        <source>Exact model</source>
        <translation>指定模型</translation>
    </message>
    <message id="Used by all agents unless overridden in agent settings.">
        <source>Used by all agents unless overridden in agent settings.</source>
        <translation>除非在智能体设置中覆盖，否则所有智能体都会使用。</translation>
    </message>
    <message id="Default Effort">
        <source>Default Effort</source>
        <translation>默认思考强度</translation>
    </message>
    <message id="Effort.Global.Footer">
        <source>How much thinking agents put into each reply unless an agent sets its own.</source>
        <translation>除非智能体单独设置，否则这是每次回复投入的思考强度。</translation>
    </message>
    <message id="Allowed Commands">
        <source>Allowed Commands</source>
        <translation>允许的命令</translation>
    </message>
    <message id="Shell commands the agent can execute (e.g. git, npm, python). Empty allows all commands.">
        <source>Shell commands the agent can execute (e.g. git, npm, python). Empty allows all commands.</source>
        <translation>智能体可以执行的 Shell 命令（例如 git、npm、python）。留空则允许所有命令。</translation>
    </message>
    <message id="Allowed Directories">
        <source>Allowed Directories</source>
        <translation>允许的目录</translation>
    </message>
    <message id="Directories the agent can read and write (e.g. ~/Projects, /tmp). Empty allows all directories.">
        <source>Directories the agent can read and write (e.g. ~/Projects, /tmp). Empty allows all directories.</source>
        <translation>智能体可以读写的目录（例如 ~/Projects、/tmp）。留空则允许所有目录。</translation>
    </message>
    <message id="Network Allowlist">
        <source>Network Allowlist</source>
        <translation>网络允许列表</translation>
    </message>
    <message id="Hosts the agent can make network requests to (e.g. api.github.com, *.example.com). Empty allows all hosts.">
        <source>Hosts the agent can make network requests to (e.g. api.github.com, *.example.com). Empty allows all hosts.</source>
        <translation>智能体可以发起网络请求的主机（例如 api.github.com、*.example.com）。留空则允许所有主机。</translation>
    </message>
    <message id="Access Control">
        <source>Access Control</source>
        <translation>访问控制</translation>
    </message>
    <message id="One entry per line. Empty means no restrictions.">
        <source>One entry per line. Empty means no restrictions.</source>
        <translation>每行一项。留空表示不限制。</translation>
    </message>
    <message id="Developer Routing">
        <source>Developer Routing</source>
        <translation>开发者路由</translation>
    </message>
    <message id="Internal test control">
        <source>Internal test control</source>
        <translation>内部测试控制</translation>
    </message>
    <message id="Use exact global model">
        <source>Use exact global model</source>
        <translation>使用指定的全局模型</translation>
    </message>
    <message id="Fast processing">
        <source>Fast processing</source>
        <translation>快速处理</translation>
    </message>
    <message id="Requires an engine with Fast processing support.">
        <source>Requires an engine with Fast processing support.</source>
        <translation>需要支持快速处理的引擎。</translation>
    </message>
    <message id="Requested global route">
        <source>Requested global route</source>
        <translation>请求的全局路由</translation>
    </message>
    <message id="Processing">
        <source>Processing</source>
        <translation>处理</translation>
    </message>
    <message id="Fast">
        <source>Fast</source>
        <translation>快速</translation>
    </message>
    <message id="Standard">
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message id="This changes the global default route only. Named agents keep their own overrides, and Zop keeps its Fast or Full execution profile.">
        <source>This changes the global default route only. Named agents keep their own overrides, and Zop keeps its Fast or Full execution profile.</source>
        <translation>这只会更改全局默认路由。具名智能体保留各自的覆盖设置，Zop 保留其快速或完整执行配置。</translation>
    </message>
    <message id="zop.developer.routing.mode.openai">
        <source>Force OpenAI</source>
        <translation>强制 OpenAI</translation>
    </message>
    <message id="zop.developer.routing.mode.qwen">
        <source>Force Qwen</source>
        <translation>强制 Qwen</translation>
    </message>
    <message id="zop.developer.routing.mode.auto">
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message id="zop.developer.routing.title">
        <source>Vantor Voice Routing</source>
        <translation>Vantor 语音路由</translation>
    </message>
    <message id="zop.developer.routing.subtitle">
        <source>Provider diagnostics and WebRTC overrides</source>
        <translation>提供商诊断与 WebRTC 覆盖</translation>
    </message>
    <message id="zop.developer.routing.unavailable">
        <source>Routing unavailable</source>
        <translation>路由不可用</translation>
    </message>
    <message id="zop.developer.routing.mode">
        <source>Routing mode</source>
        <translation>路由模式</translation>
    </message>
    <message id="zop.developer.routing.model">
        <source>Model</source>
        <translation>模型</translation>
    </message>
    <message id="zop.developer.routing.voice">
        <source>Voice</source>
        <translation>声音</translation>
    </message>
    <message id="zop.developer.routing.fallback_note">
        <source>Auto switches only when OpenAI cannot establish a ready WebRTC session. It never switches providers after media, user input, or tool activity begins.</source>
        <translation>仅当 OpenAI 无法建立就绪的 WebRTC 会话时，自动模式才会切换。媒体、用户输入或工具活动开始后绝不会切换提供商。</translation>
    </message>
    <message id="zop.developer.routing.saved">
        <source>Saved. Voice is restarting.</source>
        <translation>已保存。语音正在重启。</translation>
    </message>
    <message id="zop.developer.routing.no_changes">
        <source>No changes to save.</source>
        <translation>没有需要保存的更改。</translation>
    </message>
    <message id="zop.developer.routing.save">
        <source>Save &amp; Restart Voice</source>
        <translation>保存并重启语音</translation>
    </message>
    <message id="Configured">
        <source>Configured</source>
        <translation>已配置</translation>
    </message>
    <message id="Model default; Haiku does not expose effort">
        <source>Model default; Haiku does not expose effort</source>
        <translation>模型默认；Haiku 不提供思考强度</translation>
    </message>
    <message id="Provider default">
        <source>Provider default</source>
        <translation>提供商默认</translation>
    </message>
    <message id="Saved, but the engine did not accept the developer route.">
        <source>Saved, but the engine did not accept the developer route.</source>
        <translation>已保存，但引擎未接受开发者路由。</translation>
    </message>
    <message id="Saved. Restart required: %1">
        <source>Saved. Restart required: %1</source>
        <translation>已保存。需要重启：%1</translation>
    </message>
    <message id="configuration changed">
        <source>configuration changed</source>
        <translation>配置已更改</translation>
    </message>
    <message id="Agent settings saved">
        <source>Agent settings saved</source>
        <translation>智能体设置已保存</translation>
    </message>
    <message id="zop.developer.routing.unsupported">
        <source>The installed voice engine does not support provider routing.</source>
        <translation>已安装的语音引擎不支持提供商路由。</translation>
    </message>
    <message id="zop.developer.routing.catalog_unavailable">
        <source>The realtime provider catalog is unavailable.</source>
        <translation>实时提供商目录不可用。</translation>
    </message>
    <message id="Computer Use control is unavailable">
        <source>Computer Use control is unavailable</source>
        <translation>无法控制电脑操作</translation>
    </message>
    <message id="No active Computer Use task">
        <source>No active Computer Use task</source>
        <translation>没有进行中的电脑操作任务</translation>
    </message>
    <message id="Computer Use control was not accepted">
        <source>Computer Use control was not accepted</source>
        <translation>电脑操作的控制未被接受</translation>
    </message>
    <message id="Computer Use ownership transfer is not yet safe">
        <source>Computer Use ownership transfer is not yet safe</source>
        <translation>电脑操作的接管尚不安全</translation>
    </message>
    <message id="Computer Use ownership changed before transfer completed">
        <source>Computer Use ownership changed before transfer completed</source>
        <translation>接管完成前电脑操作的所有权已变更</translation>
    </message>
    <message id="Computer Use command was interrupted. Try again.">
        <source>Computer Use command was interrupted. Try again.</source>
        <translation>电脑操作命令已中断。请重试。</translation>
    </message>
    <message id="Computer Use control failed: ">
        <source>Computer Use control failed: </source>
        <translation>电脑操作控制失败：</translation>
    </message>
    <message id="Background">
        <source>Background</source>
        <translation>后台</translation>
    </message>
    <message id="Hide Computer Use preview">
        <source>Hide Computer Use preview</source>
        <translation>隐藏电脑操作预览</translation>
    </message>
    <message id="Take Over">
        <source>Take Over</source>
        <translation>接管</translation>
    </message>
    <message id="Stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="Computer Use preview">
        <source>Computer Use preview</source>
        <translation>电脑操作预览</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Loading">
        <source>Sharing this conversation…</source>
        <translation>正在共享此对话…</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Success">
        <source>Your link is ready</source>
        <translation>链接已就绪</translation>
    </message>
    <message id="Session.Share.Sheet.Title.AccountRequired">
        <source>An account is required to share</source>
        <translation>共享需要账户</translation>
    </message>
    <message id="Session.Share.Sheet.Title.NotFound">
        <source>Conversation not found</source>
        <translation>未找到对话</translation>
    </message>
    <message id="Session.Share.Sheet.Title.TooLarge">
        <source>Conversation too large</source>
        <translation>对话过大</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Failed">
        <source>Sharing failed</source>
        <translation>共享失败</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Retracting">
        <source>Revoking the link…</source>
        <translation>正在撤销链接…</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Retracted">
        <source>Link revoked</source>
        <translation>链接已撤销</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Accepted">
        <source>Getting ready…</source>
        <translation>正在准备…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Rendering">
        <source>Preparing the page…</source>
        <translation>正在生成页面…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Uploading">
        <source>Uploading…</source>
        <translation>正在上传…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Listing">
        <source>Creating the link…</source>
        <translation>正在创建链接…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.SanitizedNote">
        <source>Anyone with the link can read this conversation. File paths and secrets are removed from the published page.</source>
        <translation>任何拥有链接的人都可以阅读此对话。发布的页面会移除文件路径和机密信息。</translation>
    </message>
    <message id="Session.Share.Action.Cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="Session.Share.Action.Revoke">
        <source>Revoke</source>
        <translation>撤销</translation>
    </message>
    <message id="Session.Share.Action.OpenInBrowser">
        <source>Open in Browser</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message id="Session.Share.Action.Copy">
        <source>Copy Link</source>
        <translation>复制链接</translation>
    </message>
    <message id="Session.Share.Action.GoToSettings">
        <source>Go to Settings</source>
        <translation>前往设置</translation>
    </message>
    <message id="Session.Share.Action.Retry">
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message id="Session.Share.Retract.Confirm.Title">
        <source>Revoke this link?</source>
        <translation>要撤销此链接吗？</translation>
    </message>
    <message id="Session.Share.Retract.Confirm.Body">
        <source>The published page is deleted and the link stops working. Copies cached by browsers may stay visible for a few minutes.</source>
        <translation>发布的页面将被删除，链接将失效。浏览器缓存的副本可能还会保留几分钟。</translation>
    </message>
    <message id="Session.Share.Toast.Copied">
        <source>Link copied</source>
        <translation>链接已复制</translation>
    </message>
    <message id="Session.Share.Toast.RetractedFormat">
        <source>Link revoked. Cached copies expire within %1 min.</source>
        <translation>链接已撤销。缓存副本将在 %1 分钟内失效。</translation>
    </message>
    <message id="PublishedFiles.Filter.All">
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message id="PublishedFiles.Filter.Kind.SessionShare">
        <source>Shared conversations</source>
        <translation>共享的对话</translation>
    </message>
    <message id="PublishedFiles.Filter.Type.HTML">
        <source>Web pages</source>
        <translation>网页</translation>
    </message>
    <message id="PublishedFiles.Filter.Type.Image">
        <source>Images</source>
        <translation>图片</translation>
    </message>
    <message id="PublishedFiles.Filter.Type.PDF">
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message id="PublishedFiles.Filter.Kind.Other">
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message id="PublishedFiles.Error.Unauthorized">
        <source>Sign in again to see your published files.</source>
        <translation>请重新登录以查看已发布的文件。</translation>
    </message>
    <message id="PublishedFiles.Error.NotConfigured">
        <source>Publishing is not set up for this account.</source>
        <translation>此账户尚未设置发布功能。</translation>
    </message>
    <message id="PublishedFiles.Error.CloudUnavailable">
        <source>The cloud service is unavailable. Try again in a moment.</source>
        <translation>云服务暂不可用，请稍后重试。</translation>
    </message>
    <message id="PublishedFiles.Error.GenericFormat">
        <source>Could not load published files: %1</source>
        <translation>无法加载已发布的文件：%1</translation>
    </message>
    <message id="PublishedFiles.Delete.SuccessFormat">
        <source>Deleted “%1”. Cached copies expire within %2 min.</source>
        <translation>已删除“%1”。缓存副本将在 %2 分钟内失效。</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.Unauthorized">
        <source>Sign in again to delete this file.</source>
        <translation>请重新登录以删除此文件。</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.NotFound">
        <source>This file was already deleted.</source>
        <translation>此文件已被删除。</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.CloudUnavailable">
        <source>The cloud service is unavailable. The file was not deleted.</source>
        <translation>云服务不可用，文件未被删除。</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.Format">
        <source>Could not delete the file: %1</source>
        <translation>无法删除文件：%1</translation>
    </message>
    <message id="Projects.Move.Title">
        <source>Move to Project</source>
        <translation>移动到项目</translation>
    </message>
    <message id="Projects.Move.MovedToast">
        <source>Moved to %1</source>
        <translation>已移动到 %1</translation>
    </message>
    <message id="Projects.Move.RemovedToast">
        <source>Removed from project</source>
        <translation>已从项目中移除</translation>
    </message>
    <message id="Projects.Detail.ChatsHeader">
        <source>Chats</source>
        <translation>聊天</translation>
    </message>
    <message id="Projects.Detail.ShowMore">
        <source>Show more</source>
        <translation>显示更多</translation>
    </message>
    <message id="Projects.Detail.NoChats">
        <source>No chats in this project yet</source>
        <translation>此项目中还没有聊天</translation>
    </message>
    <message id="Projects.Detail.TaskPlaceholder">
        <source>Start a new task in this project…</source>
        <translation>在此项目中开始新任务…</translation>
    </message>
    <message id="Projects.Session.Open">
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message id="Projects.Session.RenameTitle">
        <source>Rename Chat</source>
        <translation>重命名聊天</translation>
    </message>
    <message id="Projects.Session.RenamePlaceholder">
        <source>Chat title</source>
        <translation>聊天标题</translation>
    </message>
    <message id="Projects.Session.RenameConfirm">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="Projects.Instructions.Expand">
        <source>Show all</source>
        <translation>显示全部</translation>
    </message>
    <message id="Projects.Instructions.Collapse">
        <source>Show less</source>
        <translation>收起</translation>
    </message>
    <message id="Computer Use interrupted">
        <source>Computer Use interrupted</source>
        <translation>电脑操作已中断</translation>
    </message>
    <message id="Waiting for approval">
        <source>Waiting for approval</source>
        <translation>等待批准</translation>
    </message>
    <message id="Vantor is controlling this computer">
        <source>Vantor is controlling this computer</source>
        <translation>Vantor 正在操控这台电脑</translation>
    </message>
    <message id="Computer Use paused">
        <source>Computer Use paused</source>
        <translation>电脑操作已暂停</translation>
    </message>
    <message id="Stopping Computer Use…">
        <source>Stopping Computer Use…</source>
        <translation>正在停止电脑操作…</translation>
    </message>
    <message id="Computer Use is active">
        <source>Computer Use is active</source>
        <translation>电脑操作进行中</translation>
    </message>
    <message id="Computer Use connection interrupted">
        <source>Computer Use connection interrupted</source>
        <translation>电脑操作连接已中断</translation>
    </message>
    <message id="Vantor is controlling %1">
        <source>Vantor is controlling %1</source>
        <translation>Vantor 正在操控 %1</translation>
    </message>
    <message id="Unknown source">
        <source>Unknown source</source>
        <translation>未知来源</translation>
    </message>
    <message id="Dadeziz">
        <source>Dadeziz</source>
        <translation>Dadeziz</translation>
    </message>
    <message id="Mobile">
        <source>Mobile</source>
        <translation>移动设备</translation>
    </message>
    <message id="Foreground fallback">
        <source>Foreground fallback</source>
        <translation>前台回退</translation>
    </message>
    <message id="Foreground">
        <source>Foreground</source>
        <translation>前台</translation>
    </message>
    <message id="Current action">
        <source>Current action</source>
        <translation>当前操作</translation>
    </message>
    <message id="Show Preview">
        <source>Show Preview</source>
        <translation>显示预览</translation>
    </message>
    <message id="Open Task">
        <source>Open Task</source>
        <translation>打开任务</translation>
    </message>
    <message id="Computer Use">
        <source>Computer Use</source>
        <translation>电脑操作</translation>
    </message>
    <message id="Computer Use…">
        <source>Computer Use…</source>
        <translation>电脑操作…</translation>
    </message>
    <message id="Send the current composer to %1">
        <source>Send the current composer to %1</source>
        <translation>将当前输入内容发送到 %1</translation>
    </message>
    <message id="Delete %1 “%2”">
        <source>Delete %1 “%2”</source>
        <translation>删除%1“%2”</translation>
    </message>
    <message id="Purchase %1 from %2 for %3">
        <source>Purchase %1 from %2 for %3</source>
        <translation>以 %3 从 %2 购买 %1</translation>
    </message>
    <message id="Confirm">
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message id="Send">
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message id="Purchase">
        <source>Purchase</source>
        <translation>购买</translation>
    </message>
    <message id="Confirm consequential action">
        <source>Confirm consequential action</source>
        <translation>确认重要操作</translation>
    </message>
    <message id="Vantor is paused at the final action until you decide.">
        <source>Vantor is paused at the final action until you decide.</source>
        <translation>Vantor 已在最后一步操作前暂停，等待你的决定。</translation>
    </message>
    <message id="Loading exact action details…">
        <source>Loading exact action details…</source>
        <translation>正在加载操作的确切详情…</translation>
    </message>
    <message id="App">
        <source>App</source>
        <translation>应用</translation>
    </message>
    <message id="This confirmation expired. Vantor will not perform the action.">
        <source>This confirmation expired. Vantor will not perform the action.</source>
        <translation>此确认已过期。Vantor 不会执行该操作。</translation>
    </message>
    <message id="Exact action details could not be verified. Confirmation is disabled.">
        <source>Exact action details could not be verified. Confirmation is disabled.</source>
        <translation>无法验证操作的确切详情。确认已停用。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.ReleasingCapture">
        <source>Releasing audio devices…</source>
        <translation>正在释放音频设备…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Sealing">
        <source>Saving recording…</source>
        <translation>正在保存录音…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Queued">
        <source>Waiting to upload</source>
        <translation>等待上传</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.SealingFailed">
        <source>Recording could not be saved</source>
        <translation>无法保存录音</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Uploading">
        <source>Uploading…</source>
        <translation>正在上传…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Transcribing">
        <source>Transcribing…</source>
        <translation>正在转写…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.GeneratingNotes">
        <source>Writing notes…</source>
        <translation>正在生成纪要…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.WaitingForApproval">
        <source>Waiting for your approval</source>
        <translation>等待你的批准</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Cancelling">
        <source>Cancelling…</source>
        <translation>正在取消…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Done">
        <source>Notes ready</source>
        <translation>纪要已就绪</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.RetryableFailed">
        <source>Failed. You can try again.</source>
        <translation>失败。你可以重试。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Crashed">
        <source>The app quit while recording. The recording could not be saved.</source>
        <translation>录音时应用已退出，无法保存录音。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.NoCapturedAudio">
        <source>No audio was recorded.</source>
        <translation>未录制到任何音频。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.SilentRecording">
        <source>The recording is silent. Check your microphone.</source>
        <translation>录音没有声音。请检查麦克风。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.RouteChanged">
        <source>An audio device changed during the recording, and the recording could not be saved.</source>
        <translation>录音期间音频设备发生变化，无法保存录音。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Retryable">
        <source>Something went wrong. Try again.</source>
        <translation>出现问题。请重试。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Cleanup">
        <source>The meeting could not be cleaned up completely.</source>
        <translation>无法完全清理该会议。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.NoSpeech">
        <source>No speech was found in the recording.</source>
        <translation>录音中未检测到语音。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Generic">
        <source>The meeting could not be processed.</source>
        <translation>无法处理该会议。</translation>
    </message>
    <message id="meeting.recording.route.unknown_device">
        <source>an audio device</source>
        <translation>音频设备</translation>
    </message>
    <message id="meeting.recording.route.switching">
        <source>Switching to %1…</source>
        <translation>正在切换到 %1…</translation>
    </message>
    <message id="meeting.recording.route.continued">
        <source>Recording continues on %1</source>
        <translation>正在通过 %1 继续录音</translation>
    </message>
    <message id="meeting.recording.route.degraded.microphone">
        <source>The microphone is not being recorded.</source>
        <translation>麦克风未在录音。</translation>
    </message>
    <message id="meeting.recording.route.degraded.system">
        <source>System audio is not being recorded.</source>
        <translation>系统音频未在录音。</translation>
    </message>
    <message id="meeting.recording.route.degraded.both">
        <source>Audio is not being recorded.</source>
        <translation>音频未在录音。</translation>
    </message>
    <message id="meeting.recording.warning.no_signal">
        <source>No sound from %1. Check that it is not muted.</source>
        <translation>%1 没有声音。请检查是否已静音。</translation>
    </message>
    <message id="meeting.recording.warning.low_signal">
        <source>The sound from %1 is very quiet.</source>
        <translation>%1 的声音非常小。</translation>
    </message>
    <message id="meeting.recording.warning.unknown_input">
        <source>the microphone</source>
        <translation>麦克风</translation>
    </message>
    <message id="meeting.island.title">
        <source>Meeting</source>
        <translation>会议</translation>
    </message>
    <message id="meeting.island.line.recording">
        <source>Recording meeting</source>
        <translation>正在录制会议</translation>
    </message>
    <message id="meeting.island.line.finalizing">
        <source>Finalizing recording…</source>
        <translation>正在完成录音…</translation>
    </message>
    <message id="meeting.recording.open_sound_settings">
        <source>Open Sound Settings</source>
        <translation>打开声音设置</translation>
    </message>
    <message id="meeting.recording.microphone_privacy">
        <source>The microphone and this computer&apos;s sound are recorded only while a meeting recording runs.</source>
        <translation>仅在会议录音进行时才会录制麦克风和此电脑的声音。</translation>
    </message>
    <message id="meeting.island.recording.notice">
        <source>Notes will be written when you stop.</source>
        <translation>停止后将生成纪要。</translation>
    </message>
    <message id="meeting.island.line.ending_countdown">
        <source>Recording ends in %1 s</source>
        <translation>录音将在 %1 秒后结束</translation>
    </message>
    <message id="meeting.island.notes_ready">
        <source>Meeting notes are ready</source>
        <translation>会议纪要已就绪</translation>
    </message>
    <message id="meeting.island.job_cancelled">
        <source>Meeting cancelled</source>
        <translation>会议已取消</translation>
    </message>
    <message id="meeting.start.blocked.capture_unmet">
        <source>Meeting recording is not available right now.</source>
        <translation>当前无法录制会议。</translation>
    </message>
    <message id="Add Server">
        <source>Add Server</source>
        <translation>添加服务器</translation>
    </message>
    <message id="Extend every agent with external tools and services.">
        <source>Extend every agent with external tools and services.</source>
        <translation>用外部工具和服务扩展每个智能体。</translation>
    </message>
    <message id="Search MCP servers">
        <source>Search MCP servers</source>
        <translation>搜索 MCP 服务器</translation>
    </message>
    <message id="%L1">
        <source>%L1</source>
        <translation>%L1</translation>
    </message>
    <message id="Needs attention">
        <source>Needs attention</source>
        <translation>需要处理</translation>
    </message>
    <message id="Add your first MCP server">
        <source>Add your first MCP server</source>
        <translation>添加您的第一个 MCP 服务器</translation>
    </message>
    <message id="Add a server to extend agents with external tools and services.">
        <source>Add a server to extend agents with external tools and services.</source>
        <translation>添加服务器，用外部工具和服务扩展智能体。</translation>
    </message>
    <message id="No matching servers">
        <source>No matching servers</source>
        <translation>没有匹配的服务器</translation>
    </message>
    <message id="Try a different server name, command, or URL.">
        <source>Try a different server name, command, or URL.</source>
        <translation>请尝试其他服务器名称、命令或 URL。</translation>
    </message>
    <message id="Delete MCP Server?">
        <source>Delete MCP Server?</source>
        <translation>删除 MCP 服务器？</translation>
    </message>
    <message id="This will remove the server configuration.">
        <source>This will remove the server configuration.</source>
        <translation>这将移除该服务器的配置。</translation>
    </message>
    <message id="MCPServers.EnableAuth.Title">
        <source>Enable %1?</source>
        <translation>启用 %1？</translation>
    </message>
    <message id="MCPServers.EnableAuth.Body">
        <source>%1 needs a browser sign-in before its tools work.</source>
        <translation>%1 需要先在浏览器中登录，其工具才能使用。</translation>
    </message>
    <message id="MCPServers.EnableAuth.Enable">
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message id="Applying…">
        <source>Applying…</source>
        <translation>正在应用…</translation>
    </message>
    <message id="Failed to apply">
        <source>Failed to apply</source>
        <translation>应用失败</translation>
    </message>
    <message id="Add MCP Server">
        <source>Add MCP Server</source>
        <translation>添加 MCP 服务器</translation>
    </message>
    <message id="Edit MCP Server">
        <source>Edit MCP Server</source>
        <translation>编辑 MCP 服务器</translation>
    </message>
    <message id="Remote server (HTTP)">
        <source>Remote server (HTTP)</source>
        <translation>远程服务器 (HTTP)</translation>
    </message>
    <message id="Command">
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message id="Arguments">
        <source>Arguments</source>
        <translation>参数</translation>
    </message>
    <message id="URL">
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message id="Connect %1">
        <source>Connect %1</source>
        <translation>连接 %1</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message id="Update the engine to connect this integration">
        <source>Update the engine to connect this integration</source>
        <translation>请更新引擎以连接此集成</translation>
    </message>
    <message id="%1 [missing]">
        <source>%1 [missing]</source>
        <translation>%1 [缺失]</translation>
    </message>
    <message id="Choose which Chrome profile is cloned into the dedicated automation browser.">
        <source>Choose which Chrome profile is cloned into the dedicated automation browser.</source>
        <translation>选择要克隆到专用自动化浏览器中的 Chrome 配置文件。</translation>
    </message>
    <message id="Pinned source profile: %1.">
        <source>Pinned source profile: %1.</source>
        <translation>已固定的源配置文件：%1。</translation>
    </message>
    <message id="Automatic mode uses Chrome&#x27;s last used profile: %1.">
        <source>Automatic mode uses Chrome's last used profile: %1.</source>
        <translation>自动模式使用 Chrome 上次使用的配置文件：%1。</translation>
    </message>
    <message id="Automatic mode will use Chrome&#x27;s last used profile when Chrome is available.">
        <source>Automatic mode will use Chrome's last used profile when Chrome is available.</source>
        <translation>Chrome 可用时，自动模式将使用 Chrome 上次使用的配置文件。</translation>
    </message>
    <message id="No automation clone exists yet. It will be created on the next browser launch.">
        <source>No automation clone exists yet. It will be created on the next browser launch.</source>
        <translation>尚无自动化克隆，将在下次启动浏览器时创建。</translation>
    </message>
    <message id="Current automation clone was last refreshed from %1.">
        <source>Current automation clone was last refreshed from %1.</source>
        <translation>当前自动化克隆上次从 %1 刷新。</translation>
    </message>
    <message id="The dedicated automation clone will be rebuilt on the next browser launch.">
        <source>The dedicated automation clone will be rebuilt on the next browser launch.</source>
        <translation>专用自动化克隆将在下次启动浏览器时重建。</translation>
    </message>
    <message id="The pinned source profile is not currently available on this computer.">
        <source>The pinned source profile is not currently available on this computer.</source>
        <translation>已固定的源配置文件当前在此计算机上不可用。</translation>
    </message>
    <message id="The automation clone is out of date and will be rebuilt on the next browser launch.">
        <source>The automation clone is out of date and will be rebuilt on the next browser launch.</source>
        <translation>自动化克隆已过期，将在下次启动浏览器时重建。</translation>
    </message>
    <message id="PublishedFiles.Search.Placeholder">
        <source>Search files</source>
        <translation>搜索文件</translation>
    </message>
    <message id="PublishedFiles.Header.Description">
        <source>Files and pages your agents published to the cloud.</source>
        <translation>你的智能体发布到云端的文件和页面。</translation>
    </message>
    <message id="PublishedFiles.Error.Retry">
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message id="PublishedFiles.Empty.Title">
        <source>Nothing published yet</source>
        <translation>尚未发布任何内容</translation>
    </message>
    <message id="PublishedFiles.Empty.Subtitle">
        <source>When an agent publishes a file or you share a conversation, it appears here.</source>
        <translation>智能体发布文件或你分享对话后，会显示在这里。</translation>
    </message>
    <message id="PublishedFiles.Empty.Filtered.Title">
        <source>No files match</source>
        <translation>没有匹配的文件</translation>
    </message>
    <message id="PublishedFiles.Pagination.CurrentPageFormat">
        <source>Page %1</source>
        <translation>第 %1 页</translation>
    </message>
    <message id="PublishedFiles.PageSize.OptionFormat">
        <source>%1 per page</source>
        <translation>每页 %1 个</translation>
    </message>
    <message id="PublishedFiles.Pagination.Previous">
        <source>Previous</source>
        <translation>上一页</translation>
    </message>
    <message id="PublishedFiles.Pagination.Next">
        <source>Next</source>
        <translation>下一页</translation>
    </message>
    <message id="PublishedFiles.Provenance.Task">
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message id="PublishedFiles.Row.Removing">
        <source>Removing…</source>
        <translation>正在删除…</translation>
    </message>
    <message id="PublishedFiles.Row.Downloading">
        <source>Downloading…</source>
        <translation>正在下载…</translation>
    </message>
    <message id="PublishedFiles.Row.Delete">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="PublishedFiles.OpenTask">
        <source>Open task</source>
        <translation>打开任务</translation>
    </message>
    <message id="PublishedFiles.Row.Copy">
        <source>Copy link</source>
        <translation>复制链接</translation>
    </message>
    <message id="PublishedFiles.QuickLook">
        <source>Quick Look</source>
        <translation>快速查看</translation>
    </message>
    <message id="PublishedFiles.Row.Download">
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message id="PublishedFiles.Row.Open">
        <source>Open in browser</source>
        <translation>在浏览器中打开</translation>
    </message>
    <message id="PublishedFiles.ShowInFinder">
        <source>Show in file manager</source>
        <translation>在文件管理器中显示</translation>
    </message>
    <message id="PublishedFiles.Preview.Reload">
        <source>Reload</source>
        <translation>重新加载</translation>
    </message>
    <message id="PublishedFiles.Preview.Close">
        <source>Close preview</source>
        <translation>关闭预览</translation>
    </message>
    <message id="PublishedFiles.Preview.Unsupported.Title">
        <source>No preview for this file</source>
        <translation>此文件无法预览</translation>
    </message>
    <message id="PublishedFiles.Preview.Unsupported.Message">
        <source>Images, web pages and PDF documents are shown here. Download the file to open it with another application.</source>
        <translation>图片、网页和 PDF 文档会在此显示。下载文件即可用其他应用打开。</translation>
    </message>
    <message id="PublishedFiles.Preview.Download">
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message id="PublishedFiles.Delete.TitleFormat">
        <source>Delete “%1”?</source>
        <translation>删除“%1”？</translation>
    </message>
    <message id="PublishedFiles.Delete.Body">
        <source>The public link stops working. Copies cached on the way may stay reachable for a few minutes.</source>
        <translation>公开链接将失效。途中缓存的副本可能还会保留几分钟。</translation>
    </message>
    <message id="PublishedFiles.Delete.Cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="PublishedFiles.Delete.Confirm">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="quickbar.defaultAgent">
        <source>Default agent</source>
        <translation>默认智能体</translation>
    </message>
    <message id="quickbar.switchAgent">
        <source>SWITCH AGENT</source>
        <translation>切换智能体</translation>
    </message>
    <message id="quickbar.recentSessions">
        <source>RECENT SESSIONS</source>
        <translation>最近的会话</translation>
    </message>
    <message id="quickbar.newSession">
        <source>New session</source>
        <translation>新会话</translation>
    </message>
    <message id="quickbar.picker.tooltip">
        <source>Ask about an app</source>
        <translation>询问某个应用</translation>
    </message>
    <message id="quickbar.picker.empty">
        <source>No apps are running</source>
        <translation>没有正在运行的应用</translation>
    </message>
    <message id="quickbar.app.sendScreenshot">
        <source>Send screenshot</source>
        <translation>发送截图</translation>
    </message>
    <message id="quickbar.app.sendContent">
        <source>Ask about its content</source>
        <translation>询问其内容</translation>
    </message>
    <message id="quickbar.sendScreenshotToVantor">
        <source>Send screenshot to Vantor</source>
        <translation>将截图发送给 Vantor</translation>
    </message>
    <message id="%@ replied via %@">
        <source>%1 replied via %2</source>
        <translation>%1 已通过 %2 回复</translation>
    </message>
    <message id="%@ replied">
        <source>%1 replied</source>
        <translation>%1 已回复</translation>
    </message>
    <message id="Message from %@ via %@ → %@">
        <source>Message from %1 via %2 → %3</source>
        <translation>来自 %1 的消息（经 %2）→ %3</translation>
    </message>
    <message id="New message via %@ → %@">
        <source>New message via %1 → %2</source>
        <translation>经 %1 的新消息 → %2</translation>
    </message>
    <message id="%@ needs approval">
        <source>%1 needs approval</source>
        <translation>%1 需要批准</translation>
    </message>
    <message id="Dashboard.EventType.awaitingApproval">
        <source>Awaiting approval</source>
        <translation>等待批准</translation>
    </message>
    <message id="Dashboard.EventType.completed">
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message id="Dashboard.EventType.partial">
        <source>Partial result</source>
        <translation>部分结果</translation>
    </message>
    <message id="Dashboard.EventType.failed">
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message id="Dashboard.EventType.inbound">
        <source>Incoming</source>
        <translation>收到</translation>
    </message>
    <message id="Dashboard.EventType.inProgress">
        <source>In progress</source>
        <translation>进行中</translation>
    </message>
    <message id="Dashboard.Event.ScheduleSucceeded.%@">
        <source>Scheduled run by %1 finished</source>
        <translation>%1 的定时任务已完成</translation>
    </message>
    <message id="Dashboard.Event.ScheduleFailed.%@.%@">
        <source>Scheduled run by %1 failed: %2</source>
        <translation>%1 的定时任务失败：%2</translation>
    </message>
    <message id="Dashboard.Feed.Title">
        <source>Activity</source>
        <translation>动态</translation>
    </message>
    <message id="Dashboard.Feed.FilterType">
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message id="Dashboard.Feed.FilterAgent">
        <source>Agent</source>
        <translation>智能体</translation>
    </message>
    <message id="Dashboard.Feed.FilterChannel">
        <source>Channel</source>
        <translation>渠道</translation>
    </message>
    <message id="Common.All">
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message id="Dashboard.Feed.Yesterday">
        <source>Yesterday</source>
        <translation>昨天</translation>
    </message>
    <message id="Dashboard.Feed.Earlier">
        <source>Earlier</source>
        <translation>更早</translation>
    </message>
    <message id="Dashboard.Feed.EmptyTitle">
        <source>No activity yet</source>
        <translation>暂无动态</translation>
    </message>
    <message id="Dashboard.Feed.EmptyDescription">
        <source>Replies, approvals and scheduled runs of your agents show up here.</source>
        <translation>智能体的回复、审批和定时任务会显示在这里。</translation>
    </message>
    <message id="Dashboard.Operations.Title">
        <source>Operations</source>
        <translation>运行概览</translation>
    </message>
    <message id="Dashboard.Operations.ViewAll">
        <source>View all</source>
        <translation>查看全部</translation>
    </message>
    <message id="Dashboard.Operations.Attention">
        <source>Needs attention</source>
        <translation>需要处理</translation>
    </message>
    <message id="Dashboard.Operations.Attention.Empty">
        <source>Nothing is waiting for you.</source>
        <translation>没有待处理的事项。</translation>
    </message>
    <message id="Dashboard.Operations.Active">
        <source>Running</source>
        <translation>运行中</translation>
    </message>
    <message id="Dashboard.Operations.Active.Empty">
        <source>No task is running.</source>
        <translation>没有正在运行的任务。</translation>
    </message>
    <message id="Dashboard.Operations.Results">
        <source>Results</source>
        <translation>结果</translation>
    </message>
    <message id="Dashboard.Operations.Results.Empty">
        <source>Finished work shows up here.</source>
        <translation>完成的工作会显示在这里。</translation>
    </message>
    <message id="More">
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message id="Collapse">
        <source>Collapse</source>
        <translation>收起</translation>
    </message>
    <message id="TaskInspector.Section.Overview">
        <source>Overview</source>
        <translation>概览</translation>
    </message>
    <message id="TaskInspector.Section.Artifacts">
        <source>Artifacts</source>
        <translation>产物</translation>
    </message>
    <message id="TaskInspector.Section.Sources">
        <source>Sources</source>
        <translation>来源</translation>
    </message>
    <message id="TaskInspector.Draft">
        <source>Draft</source>
        <translation>草稿</translation>
    </message>
    <message id="TaskInspector.Artifacts" numerus="yes">
        <source>Artifacts</source>
        <translation>
            <numerusform>产物</numerusform>
        </translation>
    </message>
    <message id="TaskInspector.Sources" numerus="yes">
        <source>Sources</source>
        <translation>
            <numerusform>来源</numerusform>
        </translation>
    </message>
    <message id="TaskInspector.WorkPlan">
        <source>Work plan</source>
        <translation>工作计划</translation>
    </message>
    <message id="TaskInspector.Decisions">
        <source>Waiting for approval</source>
        <translation>等待批准</translation>
    </message>
    <message id="TaskInspector.Context">
        <source>Context</source>
        <translation>上下文</translation>
    </message>
    <message id="TaskInspector.Folder">
        <source>Working folder</source>
        <translation>工作文件夹</translation>
    </message>
    <message id="TaskInspector.NotSet">
        <source>Not set</source>
        <translation>未设置</translation>
    </message>
    <message id="TaskInspector.Session">
        <source>Session</source>
        <translation>会话</translation>
    </message>
    <message id="TaskInspector.Sources.Empty">
        <source>No sources cited yet</source>
        <translation>尚未引用任何来源</translation>
    </message>
    <message id="Resources.Empty.Title">
        <source>No artifacts yet</source>
        <translation>暂无产物</translation>
    </message>
    <message id="Resources.Empty.Subtitle">
        <source>Images, links and files from this task appear here.</source>
        <translation>此任务中的图片、链接和文件会显示在这里。</translation>
    </message>
    <message id="Resources">
        <source>Resources</source>
        <translation>资源</translation>
    </message>
    <message id="Resources.Section.Deliverables">
        <source>Deliverables</source>
        <translation>交付物</translation>
    </message>
    <message id="Resources.Section.Referenced">
        <source>Referenced</source>
        <translation>引用</translation>
    </message>
    <message id="Resources.Action.PasteToComposer">
        <source>Add to message</source>
        <translation>添加到消息</translation>
    </message>
    <message id="Resources.Action.OpenInApp">
        <source>Open in default app</source>
        <translation>用默认应用打开</translation>
    </message>
    <message id="Resources.Action.ShowInFinder">
        <source>Show in file manager</source>
        <translation>在文件管理器中显示</translation>
    </message>
    <message id="Resources.Source.Attachment">
        <source>Attachment</source>
        <translation>附件</translation>
    </message>
    <message id="Resources.Source.File">
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message id="Resources.Preview.Previous">
        <source>Previous image</source>
        <translation>上一张图片</translation>
    </message>
    <message id="Resources.Preview.Next">
        <source>Next image</source>
        <translation>下一张图片</translation>
    </message>
    <message id="Resources.Preview.LoadFailed">
        <source>Couldn't load the image</source>
        <translation>无法加载图片</translation>
    </message>
    <message id="Resources.Preview.Counter">
        <source>%1 of %2</source>
        <translation>第 %1 张，共 %2 张</translation>
    </message>
    <message id="Resources.Preview.Unavailable.Title">
        <source>Preview unavailable</source>
        <translation>无法预览</translation>
    </message>
    <message id="Resources.Preview.Unreadable.Message">
        <source>Couldn't open this file for preview — it may be too large or an unsupported format.</source>
        <translation>无法打开此文件进行预览——文件可能过大或格式不受支持。</translation>
    </message>
    <message id="Resources.Preview.Missing.Message">
        <source>This file may have been deleted or moved to another location.</source>
        <translation>此文件可能已被删除或移动到其他位置。</translation>
    </message>
    <message id="WorkPlan.StoppedAfter">
        <source>Stopped after %1 of %2 steps</source>
        <translation>在 %2 个步骤中的第 %1 步后停止</translation>
    </message>
    <message id="island.pill.running">
        <source>%1 running</source>
        <translation>%1 个运行中</translation>
    </message>
    <message id="island.pill.waiting">
        <source>%1 waiting for you</source>
        <translation>%1 个等待你</translation>
    </message>
    <message id="island.pill.runningAndWaiting">
        <source>%1 running · %2 waiting</source>
        <translation>%1 个运行中 · %2 个等待</translation>
    </message>
    <message id="island.pill.attention" numerus="yes">
        <source>%n need attention</source>
        <translation>
            <numerusform>%n 个需要处理</numerusform>
        </translation>
    </message>
    <message id="island.pill.runningAndAttention" numerus="yes">
        <source>%1 running · %n need attention</source>
        <translation>
            <numerusform>%1 个运行中 · %n 个需要处理</numerusform>
        </translation>
    </message>
    <message id="island.row.youPrefix">
        <source>You: %1</source>
        <translation>你：%1</translation>
    </message>
    <message id="island.suggestion.accept">
        <source>Send this reply</source>
        <translation>发送此回复</translation>
    </message>
    <message id="island.approval.prompt">
        <source>Allow %1? %2</source>
        <translation>允许 %1? %2</translation>
    </message>
    <message id="island.question.openInChat">
        <source>Open in chat</source>
        <translation>在聊天中打开</translation>
    </message>
    <message id="island.question.other">
        <source>Answer in chat</source>
        <translation>在聊天中回答</translation>
    </message>
    <message id="island.question.skip">
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message id="island.question.recommended">
        <source>Recommended</source>
        <translation>推荐</translation>
    </message>
    <message id="island.question.error">
        <source>Couldn’t send your answer. Try again.</source>
        <translation>无法发送你的回答，请重试。</translation>
    </message>
    <message id="island.question.defer.multipleQuestions">
        <source>%1 questions: answer them in the chat</source>
        <translation>%1 个问题：请在聊天中回答</translation>
    </message>
    <message id="island.question.defer.multiSelect">
        <source>Several answers allowed: answer in the chat</source>
        <translation>可多选：请在聊天中回答</translation>
    </message>
    <message id="island.question.defer.hasPreview">
        <source>Options with previews: answer in the chat</source>
        <translation>选项带有预览：请在聊天中回答</translation>
    </message>
    <message id="island.question.defer.tooManyOptions">
        <source>Too many options to show here: answer in the chat</source>
        <translation>选项太多：请在聊天中回答</translation>
    </message>
    <message id="island.startNewTask">
        <source>Start a new task</source>
        <translation>开始新任务</translation>
    </message>
    <message id="meeting.transcript.stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="meeting.island.keep_recording">
        <source>Keep recording</source>
        <translation>继续录制</translation>
    </message>
    <message id="zop.micoff.row.off">
        <source>Mic off — task keeps running · %1 or click to restore</source>
        <translation>麦克风已关闭 — 任务继续 · %1 或点击恢复</translation>
    </message>
    <message id="zop.micoff.row.off.click">
        <source>Mic off — task keeps running · click to restore</source>
        <translation>麦克风已关闭 — 任务继续 · 点击恢复</translation>
    </message>
    <message id="zop.micoff.row.interrupt">
        <source>%1 to interrupt · Esc to end the call</source>
        <translation>%1 打断 · Esc 结束通话</translation>
    </message>
    <message id="zop.micoff.row.hint">
        <source>%1 to turn the mic off · Esc to end the call</source>
        <translation>%1 关闭麦克风 · Esc 结束通话</translation>
    </message>
    <message id="zop.micoff.row.hint.click">
        <source>Click the mic to turn it off · Esc to end the call</source>
        <translation>点击麦克风将其关闭 · Esc 结束通话</translation>
    </message>
    <message id="zop.micoff.restore">
        <source>Turn microphone back on</source>
        <translation>重新打开麦克风</translation>
    </message>
    <message id="zop.micoff.turnoff">
        <source>Turn microphone off</source>
        <translation>关闭麦克风</translation>
    </message>
    <message id="zop.micoff.row.end">
        <source>End call</source>
        <translation>结束通话</translation>
    </message>
    <message id="Settings.Meetings.TabTitle">
        <source>Meetings</source>
        <translation>会议</translation>
    </message>
    <message id="Appearance, shortcuts, intelligence, and system behavior">
        <source>Appearance, shortcuts, intelligence, and system behavior</source>
        <translation>外观、快捷键、智能与系统行为</translation>
    </message>
    <message id="Choose how Vantor listens, speaks, and responds">
        <source>Choose how Vantor listens, speaks, and responds</source>
        <translation>选择 Vantor 如何聆听、说话和回应</translation>
    </message>
    <message id="Configure capture, vocabulary, and automatic detection">
        <source>Configure capture, vocabulary, and automatic detection</source>
        <translation>配置录制、词汇和自动检测</translation>
    </message>
    <message id="Review access to this computer and connected apps">
        <source>Review access to this computer and connected apps</source>
        <translation>查看对这台电脑和已连接应用的访问权限</translation>
    </message>
    <message id="Manage your plan, usage, and billing details">
        <source>Manage your plan, usage, and billing details</source>
        <translation>管理你的方案、用量和账单信息</translation>
    </message>
    <message id="Pair an iPhone for remote control">
        <source>Pair an iPhone for remote control</source>
        <translation>配对 iPhone 以进行远程控制</translation>
    </message>
    <message id="Use your iPhone to control this computer through Vantor.">
        <source>Use your iPhone to control this computer through Vantor.</source>
        <translation>通过 Vantor 用 iPhone 控制这台电脑。</translation>
    </message>
    <message id="Generate a short-lived code on this computer, then scan or enter it on your iPhone.">
        <source>Generate a short-lived code on this computer, then scan or enter it on your iPhone.</source>
        <translation>在这台电脑上生成一个短时有效的代码，然后在 iPhone 上扫描或输入。</translation>
    </message>
    <message id="Pair iPhone">
        <source>Pair iPhone</source>
        <translation>配对 iPhone</translation>
    </message>
    <message id="Pairing">
        <source>Pairing</source>
        <translation>配对</translation>
    </message>
    <message id="Generating code…">
        <source>Generating code…</source>
        <translation>正在生成代码…</translation>
    </message>
    <message id="Try Again">
        <source>Try Again</source>
        <translation>重试</translation>
    </message>
    <message id="Remote pairing QR code">
        <source>Remote pairing QR code</source>
        <translation>远程配对二维码</translation>
    </message>
    <message id="Copy code">
        <source>Copy code</source>
        <translation>复制代码</translation>
    </message>
    <message id="Expires in %@">
        <source>Expires in %@</source>
        <translation>%@ 后过期</translation>
    </message>
    <message id="Code expired">
        <source>Code expired</source>
        <translation>代码已过期</translation>
    </message>
    <message id="Regenerate">
        <source>Regenerate</source>
        <translation>重新生成</translation>
    </message>
    <message id="Generate new code">
        <source>Generate new code</source>
        <translation>生成新代码</translation>
    </message>
    <message id="Paired iPhone">
        <source>Paired iPhone</source>
        <translation>已配对的 iPhone</translation>
    </message>
    <message id="Revoke iPhone">
        <source>Revoke iPhone</source>
        <translation>撤销 iPhone</translation>
    </message>
    <message id="No iPhone paired yet.">
        <source>No iPhone paired yet.</source>
        <translation>尚未配对 iPhone。</translation>
    </message>
    <message id="Revoke paired iPhone?">
        <source>Revoke paired iPhone?</source>
        <translation>撤销已配对的 iPhone？</translation>
    </message>
    <message id="This revokes the current iPhone pairing for this computer. Pair again to reconnect.">
        <source>This revokes the current iPhone pairing for this computer. Pair again to reconnect.</source>
        <translation>这将撤销这台电脑当前的 iPhone 配对。重新配对即可再次连接。</translation>
    </message>
    <message id="App %@">
        <source>App %@</source>
        <translation>应用 %@</translation>
    </message>
    <message id="Last seen %@">
        <source>Last seen %@</source>
        <translation>最后在线 %@</translation>
    </message>
    <message id="Remote pairing did not return a code.">
        <source>Remote pairing did not return a code.</source>
        <translation>远程配对没有返回代码。</translation>
    </message>
    <message id="If no dialog appeared, allow screen capture for Vantor Dadeziz in your desktop&#x27;s privacy settings.">
        <source>If no dialog appeared, allow screen capture for Vantor Dadeziz in your desktop's privacy settings.</source>
        <translation>如果没有出现对话框，请在桌面的隐私设置中允许 Vantor Dadeziz 进行屏幕捕获。</translation>
    </message>
    <message id="Open Privacy Settings">
        <source>Open Privacy Settings</source>
        <translation>打开隐私设置</translation>
    </message>
    <message id="Grant">
        <source>Grant</source>
        <translation>授权</translation>
    </message>
    <message id="System Permissions">
        <source>System Permissions</source>
        <translation>系统权限</translation>
    </message>
    <message id="The engine may need these permissions for screen capture and UI automation tasks.">
        <source>The engine may need these permissions for screen capture and UI automation tasks.</source>
        <translation>引擎在执行屏幕捕获和界面自动化任务时可能需要这些权限。</translation>
    </message>
    <message id="Screen Recording">
        <source>Screen Recording</source>
        <translation>屏幕录制</translation>
    </message>
    <message id="Required for screenshot and screen capture tools">
        <source>Required for screenshot and screen capture tools</source>
        <translation>截图和屏幕捕获工具需要此权限</translation>
    </message>
    <message id="Accessibility">
        <source>Accessibility</source>
        <translation>辅助功能</translation>
    </message>
    <message id="Required for UI automation and element inspection">
        <source>Required for UI automation and element inspection</source>
        <translation>界面自动化和元素检查需要此权限</translation>
    </message>
    <message id="Waiting for engine to start…">
        <source>Waiting for engine to start…</source>
        <translation>正在等待引擎启动…</translation>
    </message>
    <message id="Checking…">
        <source>Checking…</source>
        <translation>正在检查…</translation>
    </message>
    <message id="Refresh Status">
        <source>Refresh Status</source>
        <translation>刷新状态</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>开始使用</translation>
    </message>
    <message id="Skip for Now">
        <source>Skip for Now</source>
        <translation>暂时跳过</translation>
    </message>
    <message id="Engine not reachable — start it first, then refresh">
        <source>Engine not reachable — start it first, then refresh</source>
        <translation>无法连接引擎 — 请先启动它，然后刷新</translation>
    </message>
    <message id="Failed to request permission — engine not reachable">
        <source>Failed to request permission — engine not reachable</source>
        <translation>请求权限失败 — 无法连接引擎</translation>
    </message>
    <message id="Behavior">
        <source>Behavior</source>
        <translation>行为</translation>
    </message>
    <message id="Vantor Voice">
        <source>Vantor Voice</source>
        <translation>Vantor Voice</translation>
    </message>
    <message id="Listen and respond hands-free while Vantor completes real work.">
        <source>Listen and respond hands-free while Vantor completes real work.</source>
        <translation>在 Vantor 完成实际工作时，免提聆听并回应。</translation>
    </message>
    <message id="Voice.TokenUsage.Note">
        <source>Voice calls use tokens only during actual conversation — when you speak and Vantor responds. Staying on a call in silence costs nothing.</source>
        <translation>语音通话只在实际对话时消耗词元——也就是你说话、Vantor 回应的时候。在通话中保持沉默不产生费用。</translation>
    </message>
    <message id="Connect to LINE">
        <source>Connect to LINE</source>
        <translation>连接 LINE</translation>
    </message>
    <message id="Connect to Microsoft Teams">
        <source>Connect to Microsoft Teams</source>
        <translation>连接 Microsoft Teams</translation>
    </message>
    <message id="Add the Vantor Official Account on LINE, then send the code below to link this account.">
        <source>Add the Vantor Official Account on LINE, then send the code below to link this account.</source>
        <translation>在 LINE 上添加 Vantor 官方账号，然后发送下面的代码以关联此账号。</translation>
    </message>
    <message id="In a Teams chat or channel where Vantor is installed, send the command below to link that conversation.">
        <source>In a Teams chat or channel where Vantor is installed, send the command below to link that conversation.</source>
        <translation>在已安装 Vantor 的 Teams 聊天或频道中发送下面的命令，以关联该会话。</translation>
    </message>
    <message id="QR code to add Vantor on LINE">
        <source>QR code to add Vantor on LINE</source>
        <translation>在 LINE 上添加 Vantor 的二维码</translation>
    </message>
    <message id="Send this code in the chat:">
        <source>Send this code in the chat:</source>
        <translation>在聊天中发送此代码：</translation>
    </message>
    <message id="Send this command in the Teams conversation:">
        <source>Send this command in the Teams conversation:</source>
        <translation>在 Teams 会话中发送此命令：</translation>
    </message>
    <message id="Copy command">
        <source>Copy command</source>
        <translation>复制命令</translation>
    </message>
    <message id="Waiting for you to link…">
        <source>Waiting for you to link…</source>
        <translation>正在等待你完成关联…</translation>
    </message>
    <message id="Waiting for you to bind in Teams…">
        <source>Waiting for you to bind in Teams…</source>
        <translation>正在等待你在 Teams 中绑定…</translation>
    </message>
    <message id="Connect">
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message id="No whitespace allowed">
        <source>No whitespace allowed</source>
        <translation>不能包含空白字符</translation>
    </message>
    <message id="Morvane Cloud not configured — check Settings">
        <source>Morvane Cloud not configured — check Settings</source>
        <translation>尚未配置 Morvane Cloud，请检查设置</translation>
    </message>
    <message id="Invalid value">
        <source>Invalid value</source>
        <translation>值无效</translation>
    </message>
    <message id="Choose an agent">
        <source>Choose an agent</source>
        <translation>选择智能体</translation>
    </message>
    <message id="Invalid request">
        <source>Invalid request</source>
        <translation>请求无效</translation>
    </message>
    <message id="This bot is already registered (possibly by another user)">
        <source>This bot is already registered (possibly by another user)</source>
        <translation>此机器人已被注册（可能是其他用户）</translation>
    </message>
    <message id="This bot could not be registered">
        <source>This bot could not be registered</source>
        <translation>无法注册此机器人</translation>
    </message>
    <message id="Check the highlighted fields">
        <source>Check the highlighted fields</source>
        <translation>请检查标出的字段</translation>
    </message>
    <message id="WeCom registration failed — please try again">
        <source>WeCom registration failed — please try again</source>
        <translation>企业微信注册失败，请重试</translation>
    </message>
    <message id="WeCom registration failed">
        <source>WeCom registration failed</source>
        <translation>企业微信注册失败</translation>
    </message>
    <message id="This app is already registered (possibly by another user)">
        <source>This app is already registered (possibly by another user)</source>
        <translation>此应用已被注册（可能是其他用户）</translation>
    </message>
    <message id="This app could not be registered">
        <source>This app could not be registered</source>
        <translation>无法注册此应用</translation>
    </message>
    <message id="Registration failed — please try again">
        <source>Registration failed — please try again</source>
        <translation>注册失败，请重试</translation>
    </message>
    <message id="Registration failed">
        <source>Registration failed</source>
        <translation>注册失败</translation>
    </message>
    <message id="Couldn't register the bot — please try again">
        <source>Couldn't register the bot — please try again</source>
        <translation>无法注册机器人，请重试</translation>
    </message>
    <message id="WeCom bot registered">
        <source>WeCom bot registered</source>
        <translation>企业微信机器人已注册</translation>
    </message>
    <message id="WeCom bot saved, but the subscriber didn't start — the gateway will retry">
        <source>WeCom bot saved, but the subscriber didn't start — the gateway will retry</source>
        <translation>企业微信机器人已保存，但订阅程序未能启动，网关将自动重试</translation>
    </message>
    <message id="Lark bot registered">
        <source>Lark bot registered</source>
        <translation>Lark 机器人已注册</translation>
    </message>
    <message id="Feishu bot registered">
        <source>Feishu bot registered</source>
        <translation>飞书机器人已注册</translation>
    </message>
    <message id="Teams bot registered">
        <source>Teams bot registered</source>
        <translation>Teams 机器人已注册</translation>
    </message>
    <message id="Couldn't start WeChat connection — please try again">
        <source>Couldn't start WeChat connection — please try again</source>
        <translation>无法开始连接微信，请重试</translation>
    </message>
    <message id="Couldn't reach WeChat — please try again">
        <source>Couldn't reach WeChat — please try again</source>
        <translation>无法连接到微信，请重试</translation>
    </message>
    <message id="Couldn't start LINE pairing — please try again">
        <source>Couldn't start LINE pairing — please try again</source>
        <translation>无法开始 LINE 配对，请重试</translation>
    </message>
    <message id="LINE connected">
        <source>LINE connected</source>
        <translation>LINE 已连接</translation>
    </message>
    <message id="Couldn't generate a binding code — please try again">
        <source>Couldn't generate a binding code — please try again</source>
        <translation>无法生成绑定码，请重试</translation>
    </message>
    <message id="Teams conversation connected">
        <source>Teams conversation connected</source>
        <translation>Teams 会话已连接</translation>
    </message>
    <message id="Expires in %1">
        <source>Expires in %1</source>
        <translation>%1 后过期</translation>
    </message>
    <message id="Add WeCom Bot">
        <source>Add WeCom Bot</source>
        <translation>添加企业微信机器人</translation>
    </message>
    <message id="Register a smart bot and choose which agent answers incoming messages.">
        <source>Register a smart bot and choose which agent answers incoming messages.</source>
        <translation>注册智能机器人，并选择由哪个智能体回复收到的消息。</translation>
    </message>
    <message id="Open WeCom admin console to create a smart bot app">
        <source>Open WeCom admin console to create a smart bot app</source>
        <translation>打开企业微信管理后台创建智能机器人应用</translation>
    </message>
    <message id="Bot ID">
        <source>Bot ID</source>
        <translation>机器人 ID</translation>
    </message>
    <message id="Bot Secret">
        <source>Bot Secret</source>
        <translation>机器人密钥</translation>
    </message>
    <message id="No agents available">
        <source>No agents available</source>
        <translation>没有可用的智能体</translation>
    </message>
    <message id="Display Name">
        <source>Display Name</source>
        <translation>显示名称</translation>
    </message>
    <message id="Optional">
        <source>Optional</source>
        <translation>可选</translation>
    </message>
    <message id="Registering…">
        <source>Registering…</source>
        <translation>正在注册…</translation>
    </message>
    <message id="Register Bot">
        <source>Register Bot</source>
        <translation>注册机器人</translation>
    </message>
    <message id="Lowercase letters, numbers, and hyphens only">
        <source>Lowercase letters, numbers, and hyphens only</source>
        <translation>只能使用小写字母、数字和连字符</translation>
    </message>
    <message id="This name is reserved">
        <source>This name is reserved</source>
        <translation>此名称为保留名称</translation>
    </message>
    <message id="A server with this name already exists">
        <source>A server with this name already exists</source>
        <translation>已存在同名服务器</translation>
    </message>
    <message id="PublishedFiles.Download.Started">
        <source>Downloading…</source>
        <translation>正在下载…</translation>
    </message>
    <message id="PublishedFiles.Download.SuccessFormat">
        <source>Saved “%1” to Downloads</source>
        <translation>已将“%1”保存到“下载”文件夹</translation>
    </message>
    <message id="PublishedFiles.Download.Error.Format">
        <source>Download failed: %1</source>
        <translation>下载失败：%1</translation>
    </message>
    <message id="PublishedFiles.Download.Error.InvalidURL">
        <source>This file has no address that can be downloaded.</source>
        <translation>此文件没有可下载的地址。</translation>
    </message>
    <message id="PublishedFiles.Download.Error.BadStatusFormat">
        <source>The server answered with an error (HTTP %1).</source>
        <translation>服务器返回了错误（HTTP %1）。</translation>
    </message>
    <message id="PublishedFiles.Download.Error.TooLarge">
        <source>The file is larger than 256 MB.</source>
        <translation>文件大于 256 MB。</translation>
    </message>
    <message id="PublishedFiles.Download.Error.NoFolder">
        <source>The folder for the file could not be made.</source>
        <translation>无法创建存放文件的文件夹。</translation>
    </message>
    <message id="PublishedFiles.Row.Copied">
        <source>Link copied</source>
        <translation>链接已复制</translation>
    </message>
    <message id="PublishedFiles.QuickLook.OpenDefault">
        <source>Open with Default Application</source>
        <translation>用默认应用打开</translation>
    </message>
    <message id="Credits.Footer.Format">
        <source>Credits extend your monthly quota at %1 per 1M tokens. Unused credits roll over.</source>
        <translation>Credits 按每 100 万词元 %1 的价格扩充你的每月额度，未用完的 Credits 会累计到下期。</translation>
    </message>
    <message id="Credits.TokenEquiv.AmountOnly">
        <source>~%1 tokens</source>
        <translation>约 %1 词元</translation>
    </message>
    <message id="Credits.TokenEquiv.Format">
        <source>~%1 tokens · %2 per 1M token rate</source>
        <translation>约 %1 词元 · 每 100 万词元 %2</translation>
    </message>
    <message id="Current">
        <source>Current</source>
        <translation>当前</translation>
    </message>
    <message id="Downgrade to %1?">
        <source>Downgrade to %1?</source>
        <translation>降级到 %1？</translation>
    </message>
    <message id="Upgrade to %1?">
        <source>Upgrade to %1?</source>
        <translation>升级到 %1？</translation>
    </message>
    <message id="Downgrade">
        <source>Downgrade</source>
        <translation>降级</translation>
    </message>
    <message id="Upgrade">
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message id="Downgrading to %1 on %2">
        <source>Downgrading to %1 on %2</source>
        <translation>将于 %2 降级到 %1</translation>
    </message>
    <message id="Enterprise plan">
        <source>Enterprise plan</source>
        <translation>企业版套餐</translation>
    </message>
    <message id="For power users and large teams">
        <source>For power users and large teams</source>
        <translation>适合重度用户和大型团队</translation>
    </message>
    <message id="For professionals and small teams">
        <source>For professionals and small teams</source>
        <translation>适合专业人士和小型团队</translation>
    </message>
    <message id="Get started with basic usage">
        <source>Get started with basic usage</source>
        <translation>从基础用量开始</translation>
    </message>
    <message id="Monthly Tokens">
        <source>Monthly Tokens</source>
        <translation>每月额度</translation>
    </message>
    <message id="billing.payment.incomplete.title">
        <source>Your payment is incomplete</source>
        <translation>付款尚未完成</translation>
    </message>
    <message id="billing.payment.incomplete.message">
        <source>Finish confirming your payment method to activate your plan.</source>
        <translation>请完成付款方式的确认以启用你的套餐。</translation>
    </message>
    <message id="billing.payment.pastDue.title">
        <source>Your payment is past due</source>
        <translation>付款已逾期</translation>
    </message>
    <message id="billing.payment.pastDue.message">
        <source>We couldn't charge your card. Update your payment method to keep your plan.</source>
        <translation>我们无法从你的卡扣款。请更新付款方式以保留你的套餐。</translation>
    </message>
    <message id="billing.usage.currentPeriod">
        <source>Current billing period</source>
        <translation>当前计费周期</translation>
    </message>
    <message id="billing.usage.remaining.format">
        <source>%1 remaining</source>
        <translation>剩余 %1</translation>
    </message>
    <message id="billing.usage.usedPercent.format">
        <source>%1% used</source>
        <translation>已使用 %1%</translation>
    </message>
    <message id="Your plan changes to %1 immediately, with a higher monthly token allotment. The prorated difference for the rest of this billing period is charged to your card now.">
        <source>Your plan changes to %1 immediately, with a higher monthly token allotment. The prorated difference for the rest of this billing period is charged to your card now.</source>
        <translation>你的套餐将立即变更为 %1，每月词元额度随之提高。本计费周期剩余时间按比例计算的差价将立即从你的卡中扣除。</translation>
    </message>
    <message id="Your plan will downgrade to %1 at the end of your current billing period. Until then you stay on your current plan and can keep using it normally; the next period bills at the lower rate with a smaller monthly token allotment.">
        <source>Your plan will downgrade to %1 at the end of your current billing period. Until then you stay on your current plan and can keep using it normally; the next period bills at the lower rate with a smaller monthly token allotment.</source>
        <translation>你的套餐将在当前计费周期结束时降级为 %1。在此之前你仍使用当前套餐，可以照常使用；下一周期将按较低的价格计费，每月词元额度也会相应减少。</translation>
    </message>
    <message id="billing.plan.yourPlan">
        <source>Your plan</source>
        <translation>你的套餐</translation>
    </message>
    <message id="billing.usage.thisPeriod">
        <source>This period</source>
        <translation>本期</translation>
    </message>
    <message id="Cancel downgrade">
        <source>Cancel downgrade</source>
        <translation>取消降级</translation>
    </message>
    <message id="Manage Subscription">
        <source>Manage Subscription</source>
        <translation>管理订阅</translation>
    </message>
    <message id="Grace Tokens">
        <source>Grace Tokens</source>
        <translation>宽限额度</translation>
    </message>
    <message id="Overage Tokens">
        <source>Overage Tokens</source>
        <translation>超额用量</translation>
    </message>
    <message id="Credits">
        <source>Credits</source>
        <translation>Credits</translation>
    </message>
    <message id="billing.credits.detail">
        <source>Prepaid credits keep you going after your monthly tokens run out.</source>
        <translation>预付的 Credits 让你在每月词元用完后仍可继续使用。</translation>
    </message>
    <message id="Credit Balance">
        <source>Credit Balance</source>
        <translation>Credits 余额</translation>
    </message>
    <message id="Buy">
        <source>Buy</source>
        <translation>购买</translation>
    </message>
    <message id="Auto-refill when balance runs out">
        <source>Auto-refill when balance runs out</source>
        <translation>余额用完时自动充值</translation>
    </message>
    <message id="Refill amount:">
        <source>Refill amount:</source>
        <translation>充值金额：</translation>
    </message>
    <message id="billing.plan.choose">
        <source>Choose a plan</source>
        <translation>选择套餐</translation>
    </message>
    <message id="billing.plan.compareDetail">
        <source>Compare plans and switch whenever you need more.</source>
        <translation>比较各套餐，需要更多时随时切换。</translation>
    </message>
    <message id="billing.plan.current">
        <source>Your current plan</source>
        <translation>当前套餐</translation>
    </message>
    <message id="billing.plan.viewChange">
        <source>Switch to this plan</source>
        <translation>切换到此套餐</translation>
    </message>
    <message id="Downgrade scheduled">
        <source>Downgrade scheduled</source>
        <translation>已安排降级</translation>
    </message>
    <message id="Paste your %1 address, then authorize Vantor in the browser page that opens.">
        <source>Paste your %1 address, then authorize Vantor in the browser page that opens.</source>
        <translation>粘贴你的 %1 地址，然后在打开的浏览器页面中授权 Vantor。</translation>
    </message>
    <message id="Details">
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message id="Connecting…">
        <source>Connecting…</source>
        <translation>正在连接…</translation>
    </message>
    <message id="Edit %1">
        <source>Edit %1</source>
        <translation>编辑 %1</translation>
    </message>
    <message id="e.g. github, twitter-mcp">
        <source>e.g. github, twitter-mcp</source>
        <translation>例如 github、twitter-mcp</translation>
    </message>
    <message id="Type">
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message id="stdio (subprocess)">
        <source>stdio (subprocess)</source>
        <translation>stdio（子进程）</translation>
    </message>
    <message id="http (remote URL)">
        <source>http (remote URL)</source>
        <translation>http（远程 URL）</translation>
    </message>
    <message id="Args">
        <source>Args</source>
        <translation>参数</translation>
    </message>
    <message id="Environment Variables">
        <source>Environment Variables</source>
        <translation>环境变量</translation>
    </message>
    <message id="Add Variable">
        <source>Add Variable</source>
        <translation>添加变量</translation>
    </message>
    <message id="Context (optional)">
        <source>Context (optional)</source>
        <translation>上下文（可选）</translation>
    </message>
    <message id="Instructions for the LLM on how to use this server">
        <source>Instructions for the LLM on how to use this server</source>
        <translation>告诉 LLM 如何使用此服务器的说明</translation>
    </message>
    <message id="Save &amp; Connect">
        <source>Save &amp; Connect</source>
        <translation>保存并连接</translation>
    </message>
    <message id="unnamed">
        <source>unnamed</source>
        <translation>未命名</translation>
    </message>
    <message id="No URL configured">
        <source>No URL configured</source>
        <translation>未配置 URL</translation>
    </message>
    <message id="Missing credentials">
        <source>Missing credentials</source>
        <translation>缺少凭据</translation>
    </message>
    <message id="Open the setup guide">
        <source>Open the setup guide</source>
        <translation>打开设置指南</translation>
    </message>
    <message id="MCPServers.Applying.Hint">
        <source>Applying…</source>
        <translation>正在应用…</translation>
    </message>
    <message id="MCPServers.Enabling.Hint">
        <source>Waiting for sign-in in the browser…</source>
        <translation>正在等待在浏览器中登录…</translation>
    </message>
    <message id="MCPServers.Enabling.HintAuthorized">
        <source>Connecting…</source>
        <translation>正在连接…</translation>
    </message>
    <message id="MCPServers.Applying.Failed">
        <source>Failed to apply</source>
        <translation>应用失败</translation>
    </message>
    <message id="MCPServers.Enabling.Timeout">
        <source>Timed out while enabling</source>
        <translation>启用超时</translation>
    </message>
    <message id="MCPServers.Enabling.Retry">
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message id="Add self-built Teams bot">
        <source>Add self-built Teams bot</source>
        <translation>添加自建 Teams 机器人</translation>
    </message>
    <message id="Register your own Bot Framework app so its credentials handle inbound and outbound Teams messages.">
        <source>Register your own Bot Framework app so its credentials handle inbound and outbound Teams messages.</source>
        <translation>注册你自己的 Bot Framework 应用，由它的凭据处理 Teams 消息的收发。</translation>
    </message>
    <message id="Open Teams Developer Portal to create a bot">
        <source>Open Teams Developer Portal to create a bot</source>
        <translation>打开 Teams 开发者门户创建机器人</translation>
    </message>
    <message id="App ID">
        <source>App ID</source>
        <translation>应用 ID</translation>
    </message>
    <message id="App Password">
        <source>App Password</source>
        <translation>应用密码</translation>
    </message>
    <message id="client secret">
        <source>client secret</source>
        <translation>客户端密钥</translation>
    </message>
    <message id="Register bot">
        <source>Register bot</source>
        <translation>注册机器人</translation>
    </message>
    <message id="Connect to WeChat">
        <source>Connect to WeChat</source>
        <translation>连接微信</translation>
    </message>
    <message id="Scan with WeChat on your phone; once linked, DMs wake your agent.">
        <source>Scan with WeChat on your phone; once linked, DMs wake your agent.</source>
        <translation>用手机微信扫码；关联后，私信即可唤起你的智能体。</translation>
    </message>
    <message id="QR code expired">
        <source>QR code expired</source>
        <translation>二维码已过期</translation>
    </message>
    <message id="The code is only valid for a few minutes. Generate a new one to try again.">
        <source>The code is only valid for a few minutes. Generate a new one to try again.</source>
        <translation>二维码仅在几分钟内有效。请生成新的二维码后重试。</translation>
    </message>
    <message id="Generate new QR code">
        <source>Generate new QR code</source>
        <translation>生成新的二维码</translation>
    </message>
    <message id="QR code to link WeChat">
        <source>QR code to link WeChat</source>
        <translation>关联微信的二维码</translation>
    </message>
    <message id="Scanned — confirm on your phone…">
        <source>Scanned — confirm on your phone…</source>
        <translation>已扫描，请在手机上确认…</translation>
    </message>
    <message id="Waiting for scan…">
        <source>Waiting for scan…</source>
        <translation>正在等待扫码…</translation>
    </message>
    <message id="Open WeChat, tap “+” → “Scan”, and scan the QR code above.">
        <source>Open WeChat, tap “+” → “Scan”, and scan the QR code above.</source>
        <translation>打开微信，点击“+”→“扫一扫”，扫描上方的二维码。</translation>
    </message>
    <message id="Try again">
        <source>Try again</source>
        <translation>重试</translation>
    </message>
    <message id="Generating QR code…">
        <source>Generating QR code…</source>
        <translation>正在生成二维码…</translation>
    </message>
    <message id="Connected &amp; listening">
        <source>Connected &amp; listening</source>
        <translation>已连接，正在监听</translation>
    </message>
    <message id="Direct messages from WeChat will be handled by “%1”.">
        <source>Direct messages from WeChat will be handled by “%1”.</source>
        <translation>来自微信的私信将由“%1”处理。</translation>
    </message>
    <message id="Enable user basic info">
        <source>Enable user basic info</source>
        <translation>开启用户基本信息</translation>
    </message>
    <message id="Grant the user basic info permission so usernames display correctly in conversation titles.">
        <source>Grant the user basic info permission so usernames display correctly in conversation titles.</source>
        <translation>授予用户基本信息权限，以便在会话标题中正确显示用户名。</translation>
    </message>
    <message id="Open permissions page">
        <source>Open permissions page</source>
        <translation>打开权限页面</translation>
    </message>
    <message id="View Lark Bot">
        <source>View Lark Bot</source>
        <translation>查看 Lark 机器人</translation>
    </message>
    <message id="View Feishu Bot">
        <source>View Feishu Bot</source>
        <translation>查看飞书机器人</translation>
    </message>
    <message id="Add Lark Bot">
        <source>Add Lark Bot</source>
        <translation>添加 Lark 机器人</translation>
    </message>
    <message id="Add Feishu Bot">
        <source>Add Feishu Bot</source>
        <translation>添加飞书机器人</translation>
    </message>
    <message id="Review the configuration you used when registering this bot.">
        <source>Review the configuration you used when registering this bot.</source>
        <translation>查看注册此机器人时使用的配置。</translation>
    </message>
    <message id="Create a Lark bot app and choose which agent answers incoming messages.">
        <source>Create a Lark bot app and choose which agent answers incoming messages.</source>
        <translation>创建 Lark 机器人应用，并选择由哪个智能体回复收到的消息。</translation>
    </message>
    <message id="Create a Feishu bot app and choose which agent answers incoming messages.">
        <source>Create a Feishu bot app and choose which agent answers incoming messages.</source>
        <translation>创建飞书机器人应用，并选择由哪个智能体回复收到的消息。</translation>
    </message>
    <message id="Open developer portal to create a Lark bot app">
        <source>Open developer portal to create a Lark bot app</source>
        <translation>打开开发者后台创建 Lark 机器人应用</translation>
    </message>
    <message id="Open developer portal to create a Feishu bot app">
        <source>Open developer portal to create a Feishu bot app</source>
        <translation>打开开发者后台创建飞书机器人应用</translation>
    </message>
    <message id="Registered">
        <source>Registered</source>
        <translation>已注册</translation>
    </message>
    <message id="App Secret">
        <source>App Secret</source>
        <translation>应用密钥</translation>
    </message>
    <message id="Ready to record">
        <source>Ready to record</source>
        <translation>准备录制</translation>
    </message>
    <message id="Meeting recording failed">
        <source>Meeting recording failed</source>
        <translation>会议录制失败</translation>
    </message>
    <message id="Record a meeting and Vantor will create notes in Tasks.">
        <source>Record a meeting and Vantor will create notes in Tasks.</source>
        <translation>录制会议后，Vantor 会在任务中生成笔记。</translation>
    </message>
    <message id="Finished meeting notes appear in Tasks.">
        <source>Finished meeting notes appear in Tasks.</source>
        <translation>完成的会议笔记会显示在任务中。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Header">
        <source>Meeting recordings</source>
        <translation>会议录音</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Footer">
        <source>Recordings stay on this computer until their notes are delivered, then they are deleted.</source>
        <translation>录音会保存在这台电脑上，直到笔记送达后删除。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.AudioCoverageReview">
        <source>Some audio was lost when audio devices changed. Check the notes for gaps.</source>
        <translation>切换音频设备时丢失了部分音频。请检查笔记是否有遗漏。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.ShowInFinder">
        <source>Show in File Manager</source>
        <translation>在文件管理器中显示</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Cancel.Action">
        <source>Delete Recording</source>
        <translation>删除录音</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Remove">
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Retry">
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message id="Settings.Meetings.Jobs.RetryCleanup">
        <source>Retry Clean-up</source>
        <translation>重试清理</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Cancel.Title">
        <source>Delete this meeting recording?</source>
        <translation>删除这段会议录音？</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Cancel.Message">
        <source>The recording and its audio are deleted from this computer and no notes are made from it. This cannot be undone.</source>
        <translation>录音及其音频将从这台电脑中删除，也不会生成笔记。此操作无法撤销。</translation>
    </message>
    <message id="meeting.start.blocked.mic_denied">
        <source>Vantor can't use the microphone. Allow microphone access in Settings → Permissions.</source>
        <translation>Vantor 无法使用麦克风。请在设置 → 权限中允许访问麦克风。</translation>
    </message>
    <message id="meeting.start.blocked.insufficient_disk">
        <source>Not enough free disk space to record a meeting.</source>
        <translation>磁盘空间不足，无法录制会议。</translation>
    </message>
    <message id="meeting.start.blocked.capture_release">
        <source>The last recording is still releasing the audio devices. Try again in a moment.</source>
        <translation>上一次录制仍在释放音频设备。请稍后再试。</translation>
    </message>
    <message id="meeting.autodetect.island.title">
        <source>Meeting detected</source>
        <translation>检测到会议</translation>
    </message>
    <message id="meeting.autodetect.island.detail">
        <source>Record this meeting and create notes in Tasks?</source>
        <translation>录制这场会议并在任务中生成笔记？</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Header">
        <source>Custom vocabulary</source>
        <translation>自定义词汇</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Intro">
        <source>Names, products and terms that transcription should spell the way you do.</source>
        <translation>希望转写时按你的写法拼写的人名、产品和术语。</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Placeholder">
        <source>For example: Morvane, Dana Okafor, Q3 roadmap</source>
        <translation>例如：Morvane、Dana Okafor、Q3 路线图</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.SeparatorGuide">
        <source>Separate terms with commas, semicolons or new lines.</source>
        <translation>用逗号、分号或换行分隔术语。</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Count">
        <source>%1 of %2 terms</source>
        <translation>%1 / %2 个术语</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Unsaved">
        <source>Unsaved changes</source>
        <translation>有未保存的更改</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Saved">
        <source>Saved</source>
        <translation>已保存</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Usage">
        <source>Sent with each recorded meeting to improve its transcription.</source>
        <translation>随每段录制的会议一起发送，以提高转写质量。</translation>
    </message>
    <message id="Settings.Meetings.AutoDetect.Header">
        <source>Automatic detection</source>
        <translation>自动检测</translation>
    </message>
    <message id="Settings.Meetings.AutoDetect.Label">
        <source>Offer to record meetings</source>
        <translation>提示录制会议</translation>
    </message>
    <message id="Settings.Meetings.AutoDetect.Detail">
        <source>When Zoom, Microsoft Teams or Tencent Meeting uses the microphone, Vantor asks whether to record.</source>
        <translation>当 Zoom、Microsoft Teams 或腾讯会议使用麦克风时，Vantor 会询问是否录制。</translation>
    </message>
    <message id="Settings.Meetings.Privacy.Header">
        <source>Privacy</source>
        <translation>隐私</translation>
    </message>
    <message id="Settings.Meetings.Privacy.Note">
        <source>Recordings stay on this computer until they are transcribed. Nothing is recorded without your approval.</source>
        <translation>录音在转写之前保存在这台电脑上。未经你的同意不会录制任何内容。</translation>
    </message>
    <message id="QuickStart.Badge.Beta">
        <source>Beta</source>
        <translation>测试版</translation>
    </message>
    <message id="QuickStart.Badge.Connected">
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message id="QuickStart.Badge.Enabled">
        <source>Enabled</source>
        <translation>已启用</translation>
    </message>
    <message id="Needs setup">
        <source>Needs setup</source>
        <translation>需要设置</translation>
    </message>
    <message id="Dashboard.VoicePill.Hint.Start">
        <source>%1 to start a call</source>
        <translation>%1 开始通话</translation>
    </message>
    <message id="Dashboard.VoicePill.MicOffHint">
        <source>%1 or click the mic to restore</source>
        <translation>%1 或点击麦克风恢复</translation>
    </message>
    <message id="Dashboard.VoicePill.MicOffHintClick">
        <source>Click the mic to restore</source>
        <translation>点击麦克风恢复</translation>
    </message>
    <message id="Dashboard.VoicePill.InterruptHint">
        <source>%1 to interrupt · Esc to end the call</source>
        <translation>%1 打断 · Esc 结束通话</translation>
    </message>
    <message id="Dashboard.VoicePill.MicHint">
        <source>%1 to turn the mic off · Esc to end the call</source>
        <translation>%1 关闭麦克风 · Esc 结束通话</translation>
    </message>
    <message id="Dashboard.VoicePill.MicHintClick">
        <source>Click the mic to turn it off · Esc to end the call</source>
        <translation>点击麦克风将其关闭 · Esc 结束通话</translation>
    </message>
    <message id="Dashboard.VoicePill.EscEnd">
        <source>Esc to end the call</source>
        <translation>Esc 结束通话</translation>
    </message>
    <message id="Dashboard.Hero.Greeting">
        <source>%1, Welcome to Vantor</source>
        <translation>%1，欢迎使用 Vantor</translation>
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
        <translation>工作区</translation>
    </message>
    <message id="Dashboard.Banner.Awaiting">
        <source>Awaiting</source>
        <translation>待审批</translation>
    </message>
    <message id="Dashboard.Card.Dismiss.Tooltip">
        <source>Don't show this again</source>
        <translation>不再显示</translation>
    </message>
    <message id="Dashboard.Setup.HideAll">
        <source>Show fewer setup suggestions</source>
        <translation>收起设置建议</translation>
    </message>
    <message id="Dashboard.Setup.ShowAll">
        <source>Show all setup suggestions</source>
        <translation>显示全部设置建议</translation>
    </message>
    <message id="Dashboard.MemorySheet.Title">
        <source>Turn on Episodic Memory?</source>
        <translation>开启情景记忆？</translation>
    </message>
    <message id="Dashboard.MemorySheet.Body">
        <source>Vantor remembers the people, projects, and decisions that matter across your conversations. You can switch it off at any time in Settings.</source>
        <translation>Vantor 会在对话之间记住重要的人、项目和决定。你可以随时在设置中关闭。</translation>
    </message>
    <message id="Add Bot">
        <source>Add Bot</source>
        <translation>添加机器人</translation>
    </message>
    <message id="All messages">
        <source>All messages</source>
        <translation>所有消息</translation>
    </message>
    <message id="Channel">
        <source>Channel</source>
        <translation>频道</translation>
    </message>
    <message id="Chat with your agent on LINE">
        <source>Chat with your agent on LINE</source>
        <translation>在 LINE 上与智能体聊天</translation>
    </message>
    <message id="Connect WeChat">
        <source>Connect WeChat</source>
        <translation>连接微信</translation>
    </message>
    <message id="Connect a Teams conversation, then @mention or DM Vantor there to trigger tasks.">
        <source>Connect a Teams conversation, then @mention or DM Vantor there to trigger tasks.</source>
        <translation>连接一个 Teams 会话，然后在其中 @提及 Vantor 或私信它来触发任务。</translation>
    </message>
    <message id="Connect bot">
        <source>Connect bot</source>
        <translation>连接机器人</translation>
    </message>
    <message id="Conversation">
        <source>Conversation</source>
        <translation>会话</translation>
    </message>
    <message id="Create bot">
        <source>Create bot</source>
        <translation>创建机器人</translation>
    </message>
    <message id="Delete Teams bot">
        <source>Delete Teams bot</source>
        <translation>删除 Teams 机器人</translation>
    </message>
    <message id="Delete WeCom bot">
        <source>Delete WeCom bot</source>
        <translation>删除企业微信机器人</translation>
    </message>
    <message id="Delete bot">
        <source>Delete bot</source>
        <translation>删除机器人</translation>
    </message>
    <message id="Direct message">
        <source>Direct message</source>
        <translation>私信</translation>
    </message>
    <message id="Disconnect WeChat account">
        <source>Disconnect WeChat account</source>
        <translation>断开微信账号</translation>
    </message>
    <message id="Disconnect conversation">
        <source>Disconnect conversation</source>
        <translation>断开会话</translation>
    </message>
    <message id="Disconnected">
        <source>Disconnected</source>
        <translation>已断开</translation>
    </message>
    <message id="Engine offline">
        <source>Engine offline</source>
        <translation>引擎离线</translation>
    </message>
    <message id="Engine online">
        <source>Engine online</source>
        <translation>引擎在线</translation>
    </message>
    <message id="Failed">
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message id="Feishu bots refreshed">
        <source>Feishu bots refreshed</source>
        <translation>飞书机器人已刷新</translation>
    </message>
    <message id="Group chat">
        <source>Group chat</source>
        <translation>群聊</translation>
    </message>
    <message id="LINE connection isn't available right now">
        <source>LINE connection isn't available right now</source>
        <translation>LINE 连接暂不可用</translation>
    </message>
    <message id="Lark bots refreshed">
        <source>Lark bots refreshed</source>
        <translation>Lark 机器人已刷新</translation>
    </message>
    <message id="Loading accounts…">
        <source>Loading accounts…</source>
        <translation>正在加载账号…</translation>
    </message>
    <message id="Loading bots…">
        <source>Loading bots…</source>
        <translation>正在加载机器人…</translation>
    </message>
    <message id="Loading chats…">
        <source>Loading chats…</source>
        <translation>正在加载群聊…</translation>
    </message>
    <message id="Login expired — disconnect and scan again to reconnect.">
        <source>Login expired — disconnect and scan again to reconnect.</source>
        <translation>登录已过期 — 请断开后重新扫码连接。</translation>
    </message>
    <message id="Mentions only">
        <source>Mentions only</source>
        <translation>仅提及</translation>
    </message>
    <message id="Mentions only (needs Bot ID)">
        <source>Mentions only (needs Bot ID)</source>
        <translation>仅提及（需要机器人 ID）</translation>
    </message>
    <message id="No chats found — make sure the bot is added to at least one group">
        <source>No chats found — make sure the bot is added to at least one group</source>
        <translation>未找到群聊 — 请确认机器人已加入至少一个群</translation>
    </message>
    <message id="No self-built bots. Most users connect with the official Vantor bot above.">
        <source>No self-built bots. Most users connect with the official Vantor bot above.</source>
        <translation>没有自建机器人。大多数用户通过上方的官方 Vantor 机器人连接。</translation>
    </message>
    <message id="Open the Lark/Feishu setup guide">
        <source>Open the Lark/Feishu setup guide</source>
        <translation>打开 Lark/飞书设置指南</translation>
    </message>
    <message id="Open the Teams setup guide">
        <source>Open the Teams setup guide</source>
        <translation>打开 Teams 设置指南</translation>
    </message>
    <message id="Open the WeCom setup guide">
        <source>Open the WeCom setup guide</source>
        <translation>打开企业微信设置指南</translation>
    </message>
    <message id="Reconnect needed">
        <source>Reconnect needed</source>
        <translation>需要重新连接</translation>
    </message>
    <message id="Refresh Feishu bots">
        <source>Refresh Feishu bots</source>
        <translation>刷新飞书机器人</translation>
    </message>
    <message id="Refresh Lark bots">
        <source>Refresh Lark bots</source>
        <translation>刷新 Lark 机器人</translation>
    </message>
    <message id="Refresh WeChat accounts">
        <source>Refresh WeChat accounts</source>
        <translation>刷新微信账号</translation>
    </message>
    <message id="Refresh WeCom bots">
        <source>Refresh WeCom bots</source>
        <translation>刷新企业微信机器人</translation>
    </message>
    <message id="Setup guide">
        <source>Setup guide</source>
        <translation>设置指南</translation>
    </message>
    <message id="Silent">
        <source>Silent</source>
        <translation>静默</translation>
    </message>
    <message id="Unknown">
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message id="WeChat accounts refreshed">
        <source>WeChat accounts refreshed</source>
        <translation>微信账号已刷新</translation>
    </message>
    <message id="WeCom bots refreshed">
        <source>WeCom bots refreshed</source>
        <translation>企业微信机器人已刷新</translation>
    </message>
    <message id="Auto-detect">
        <source>Auto-detect</source>
        <translation>自动检测</translation>
    </message>
    <message id="中文">
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message id="Voice.Agent.Info">
        <source>The agent Vantor uses by default on calls. You can also just say "switch to the XX agent" during a call.</source>
        <translation>Vantor 在通话中默认使用的智能体。通话中也可以直接说“切换到 XX 智能体”。</translation>
    </message>
    <message id="Voice.BargeIn.Label">
        <source>Interruptions</source>
        <translation>打断</translation>
    </message>
    <message id="Voice.BargeIn.Info">
        <source>Interrupt Vantor anytime while it's speaking, for a more natural conversation. Best with headphones — on speakers the mic picks up Vantor's own voice and can mistake it for you, cutting off mid-sentence.</source>
        <translation>在 Vantor 说话时随时打断，让对话更自然。建议使用耳机——使用扬声器时，麦克风会拾取 Vantor 自己的声音并误认为是你，导致说到一半被打断。</translation>
    </message>
    <message id="Voice.BargeIn.FinishThenListen">
        <source>Finish then listen</source>
        <translation>说完再听</translation>
    </message>
    <message id="Voice.BargeIn.Interruptible">
        <source>Interruptible</source>
        <translation>可打断</translation>
    </message>
    <message id="Voice.FastEffort.Label">
        <source>Fast responses on calls</source>
        <translation>通话快速响应</translation>
    </message>
    <message id="Voice.FastEffort.Footer">
        <source>Vantor answers calls with a quicker, lighter effort. Turn off for more thorough replies.</source>
        <translation>通话中 Vantor 以更快、更轻量的方式回应。需要更周全的回复时请关闭。</translation>
    </message>
    <message id="Voice.FastEffort.UnavailableFooter">
        <source>The running engine does not offer fast responses. Update the engine to use them.</source>
        <translation>当前运行的引擎不支持快速响应。请更新引擎后使用。</translation>
    </message>
    <message id="Voice.FastEffort.CheckingFooter">
        <source>Checking whether the engine offers fast responses…</source>
        <translation>正在检查引擎是否支持快速响应…</translation>
    </message>
    <message id="Voice.Usage.Header">
        <source>How to use</source>
        <translation>使用方法</translation>
    </message>
    <message id="Voice.Usage.Trigger">
        <source>Trigger: %@</source>
        <translation>触发方式：%@</translation>
    </message>
    <message id="Voice.Usage.Interrupt">
        <source>Interrupt the reply</source>
        <translation>打断回复</translation>
    </message>
    <message id="Voice.Usage.Interrupt.Effect">
        <source>Press the trigger while Vantor is speaking</source>
        <translation>在 Vantor 说话时按下触发键</translation>
    </message>
    <message id="Voice.Usage.Mic">
        <source>Turn the mic off / back on</source>
        <translation>关闭 / 重新打开麦克风</translation>
    </message>
    <message id="Voice.Usage.Mic.Info">
        <source>The mic comes back automatically after Vantor speaks the result. Handy for meetings or discussions — let Vantor run the task while you talk.</source>
        <translation>Vantor 说完结果后麦克风会自动恢复。适合会议或讨论——你交谈时让 Vantor 继续执行任务。</translation>
    </message>
    <message id="Voice.Usage.Mic.Effect">
        <source>Press the trigger during a call</source>
        <translation>通话中按下触发键</translation>
    </message>
    <message id="Voice.Usage.Mic.Effect.Click">
        <source>Click the mic icon during a call</source>
        <translation>通话中点击麦克风图标</translation>
    </message>
    <message id="Voice.Usage.End">
        <source>End the call</source>
        <translation>结束通话</translation>
    </message>
    <message id="Voice.Usage.End.Effect">
        <source>Press Esc</source>
        <translation>按 Esc</translation>
    </message>
    <message id="Computer Use permission unavailable — update or restart the engine">
        <source>Computer Use permission unavailable — update or restart the engine</source>
        <translation>无法获取电脑操作权限 — 请更新或重启引擎</translation>
    </message>
    <message id="Could not update the Computer Use permission">
        <source>Could not update the Computer Use permission</source>
        <translation>无法更新电脑操作权限</translation>
    </message>
    <message id="Could not clear saved Computer Use app blocks">
        <source>Could not clear saved Computer Use app blocks</source>
        <translation>无法清除已保存的电脑操作应用屏蔽</translation>
    </message>
    <message id="Not required on this system">
        <source>Not required on this system</source>
        <translation>此系统无需此权限</translation>
    </message>
    <message id="Permissions.SystemAudio.Title">
        <source>System Audio</source>
        <translation>系统音频</translation>
    </message>
    <message id="Permissions.SystemAudio.Detail">
        <source>Meeting capture records the sound server's output monitor; no permission is needed.</source>
        <translation>会议录制使用声音服务器的输出监视器，无需权限。</translation>
    </message>
    <message id="Permissions.OpenSystemSettings">
        <source>Open System Settings</source>
        <translation>打开系统设置</translation>
    </message>
    <message id="Permissions.ComputerControl.Footer">
        <source>Computer Use needs the engine's screen capture and accessibility permissions.</source>
        <translation>电脑操作需要引擎的屏幕捕获和辅助功能权限。</translation>
    </message>
    <message id="App Access">
        <source>App Access</source>
        <translation>应用访问</translation>
    </message>
    <message id="Computer Control">
        <source>Computer Control</source>
        <translation>电脑操作</translation>
    </message>
    <message id="Microphone">
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message id="Required for voice conversations and meeting capture">
        <source>Required for voice conversations and meeting capture</source>
        <translation>语音对话和会议录制需要此权限</translation>
    </message>
    <message id="Required for UI automation and shortcuts">
        <source>Required for UI automation and shortcuts</source>
        <translation>UI 自动化和快捷键需要此权限</translation>
    </message>
    <message id="Always Allow Computer Use">
        <source>Always Allow Computer Use</source>
        <translation>始终允许电脑操作</translation>
    </message>
    <message id="Enabled for permitted apps and automated tasks">
        <source>Enabled for permitted apps and automated tasks</source>
        <translation>已对允许的应用和自动任务启用</translation>
    </message>
    <message id="Required before Vantor can observe or control apps">
        <source>Required before Vantor can observe or control apps</source>
        <translation>Vantor 观察或控制应用前需要此项</translation>
    </message>
    <message id="Saved App Blocks">
        <source>Saved App Blocks</source>
        <translation>已保存的应用屏蔽</translation>
    </message>
    <message id="%n user-saved blocks" numerus="yes">
        <source>%n user-saved blocks</source>
        <translation>
            <numerusform>%n 个用户保存的屏蔽</numerusform>
        </translation>
    </message>
    <message id="Calendar">
        <source>Calendar</source>
        <translation>日历</translation>
    </message>
    <message id="Full access granted">
        <source>Full access granted</source>
        <translation>已授予完全访问权限</translation>
    </message>
    <message id="Write-only — grant full access to read events">
        <source>Write-only — grant full access to read events</source>
        <translation>仅写入 — 请授予完全访问权限以读取日程</translation>
    </message>
    <message id="Denied — press Grant to allow access">
        <source>Denied — press Grant to allow access</source>
        <translation>已拒绝 — 点按“授权”即可允许访问</translation>
    </message>
    <message id="Denied — enable in the system settings → Privacy → Calendars">
        <source>Denied — enable in the system settings → Privacy → Calendars</source>
        <translation>已拒绝 — 请在系统设置 → 隐私 → 日历中开启</translation>
    </message>
    <message id="Restricted by device policy">
        <source>Restricted by device policy</source>
        <translation>受设备策略限制</translation>
    </message>
    <message id="Required to query and manage your events">
        <source>Required to query and manage your events</source>
        <translation>用于查询和管理你的日程</translation>
    </message>
    <message id="Requesting…">
        <source>Requesting…</source>
        <translation>正在请求…</translation>
    </message>
    <message id="Example">
        <source>Example</source>
        <translation>示例</translation>
    </message>
    <message id="Web">
        <source>Web</source>
        <translation>网页版</translation>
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
        <translation>Vantor 在此频道中</translation>
    </message>
    <message id="Message #launch-room">
        <source>Message #launch-room</source>
        <translation>发消息到 #launch-room</translation>
    </message>
    <message id="Ask Vantor...">
        <source>Ask Vantor...</source>
        <translation>问问 Vantor...</translation>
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
        <translation>Vantor，站会前总结一下发布的阻碍。</translation>
    </message>
    <message id="3 blockers: QA sign-off, JP copy, and ad budget approval. I opened follow-ups for each owner.">
        <source>3 blockers: QA sign-off, JP copy, and ad budget approval. I opened follow-ups for each owner.</source>
        <translation>3 个阻碍：QA 签核、日文文案和广告预算审批。我已为每位负责人创建了跟进事项。</translation>
    </message>
    <message id="Draft the update for the exec channel.">
        <source>Draft the update for the exec channel.</source>
        <translation>为高管频道起草一份进展更新。</translation>
    </message>
    <message id="Any new blockers?">
        <source>Any new blockers?</source>
        <translation>有新的阻碍吗？</translation>
    </message>
    <message id="Only QA sign-off is still red. I will ping Zelka at 10:00.">
        <source>Only QA sign-off is still red. I will ping Zelka at 10:00.</source>
        <translation>只有 QA 签核还是红色。我会在 10:00 提醒 Zelka。</translation>
    </message>
    <message id="LINE Dadeziz">
        <source>LINE Dadeziz</source>
        <translation>LINE Dadeziz</translation>
    </message>
    <message id="Personal chat">
        <source>Personal chat</source>
        <translation>个人聊天</translation>
    </message>
    <message id="Always-on assistant">
        <source>Always-on assistant</source>
        <translation>随时在线的助手</translation>
    </message>
    <message id="Send a message">
        <source>Send a message</source>
        <translation>发送消息</translation>
    </message>
    <message id="Message">
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message id="You">
        <source>You</source>
        <translation>你</translation>
    </message>
    <message id="Remind me what changed in the campaign today.">
        <source>Remind me what changed in the campaign today.</source>
        <translation>提醒我今天活动有哪些变化。</translation>
    </message>
    <message id="CTR improved 12%. The Osaka ad set drove most of the lift.">
        <source>CTR improved 12%. The Osaka ad set drove most of the lift.</source>
        <translation>点击率提升了 12%。大部分增长来自大阪广告组。</translation>
    </message>
    <message id="Make a short note for tomorrow.">
        <source>Make a short note for tomorrow.</source>
        <translation>为明天写个简短的备注。</translation>
    </message>
    <message id="Can you check today&#x27;s numbers?">
        <source>Can you check today's numbers?</source>
        <translation>能帮我看看今天的数据吗？</translation>
    </message>
    <message id="Done. Revenue is ahead of plan, but cart drop-off rose after 8 PM.">
        <source>Done. Revenue is ahead of plan, but cart drop-off rose after 8 PM.</source>
        <translation>已完成。收入超出计划，但晚上 8 点后购物车流失有所上升。</translation>
    </message>
    <message id="Growth Ops">
        <source>Growth Ops</source>
        <translation>增长运营</translation>
    </message>
    <message id="Campaign Planning">
        <source>Campaign Planning</source>
        <translation>活动策划</translation>
    </message>
    <message id="Mention Vantor in group chat">
        <source>Mention Vantor in group chat</source>
        <translation>在群聊中 @Vantor</translation>
    </message>
    <message id="Send to Campaign Planning">
        <source>Send to Campaign Planning</source>
        <translation>发送到“活动策划”</translation>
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
        <translation>@Vantor 把这个话题整理成发布清单。</translation>
    </message>
    <message id="Checklist created with 7 tasks. I assigned owners from the thread and marked two risks.">
        <source>Checklist created with 7 tasks. I assigned owners from the thread and marked two risks.</source>
        <translation>已创建包含 7 项任务的清单。我根据话题分配了负责人，并标记了两项风险。</translation>
    </message>
    <message id="Add a reminder for creative review.">
        <source>Add a reminder for creative review.</source>
        <translation>添加一个创意评审提醒。</translation>
    </message>
    <message id="@Vantor status?">
        <source>@Vantor status?</source>
        <translation>@Vantor 进展如何？</translation>
    </message>
    <message id="5 of 7 tasks are done. Creative review is next.">
        <source>5 of 7 tasks are done. Creative review is next.</source>
        <translation>7 项任务已完成 5 项。下一项是创意评审。</translation>
    </message>
    <message id="Product Launch">
        <source>Product Launch</source>
        <translation>产品发布</translation>
    </message>
    <message id="Launch Daily">
        <source>Launch Daily</source>
        <translation>发布日报</translation>
    </message>
    <message id="Vantor bot in group">
        <source>Vantor bot in group</source>
        <translation>群里的 Vantor 机器人</translation>
    </message>
    <message id="Send to Launch Daily">
        <source>Send to Launch Daily</source>
        <translation>发送到“发布日报”</translation>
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
        <translation>@Vantor 汇总今天待定的决策。</translation>
    </message>
    <message id="Open decisions: pricing page copy, QA owner, and go-live time. I can draft a decision note.">
        <source>Open decisions: pricing page copy, QA owner, and go-live time. I can draft a decision note.</source>
        <translation>待定决策：定价页文案、QA 负责人和上线时间。我可以起草一份决策说明。</translation>
    </message>
    <message id="Please draft it.">
        <source>Please draft it.</source>
        <translation>请起草吧。</translation>
    </message>
    <message id="@Vantor what still needs approval?">
        <source>@Vantor what still needs approval?</source>
        <translation>@Vantor 还有什么需要审批？</translation>
    </message>
    <message id="Pricing page copy is waiting on final approval.">
        <source>Pricing page copy is waiting on final approval.</source>
        <translation>定价页文案正在等待最终审批。</translation>
    </message>
    <message id="Customer Success">
        <source>Customer Success</source>
        <translation>客户成功</translation>
    </message>
    <message id="VIP Accounts">
        <source>VIP Accounts</source>
        <translation>VIP 客户</translation>
    </message>
    <message id="Smart bot replies in group">
        <source>Smart bot replies in group</source>
        <translation>智能机器人在群内回复</translation>
    </message>
    <message id="Send to VIP Accounts">
        <source>Send to VIP Accounts</source>
        <translation>发送到 VIP 客户</translation>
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
        <translation>@Vantor 总结紧急的客户升级问题。</translation>
    </message>
    <message id="Two urgent accounts need follow-up. I prepared reply drafts and owner notes.">
        <source>Two urgent accounts need follow-up. I prepared reply drafts and owner notes.</source>
        <translation>有两个紧急客户需要跟进。我已准备好回复草稿和负责人备注。</translation>
    </message>
    <message id="Send me the top account first.">
        <source>Send me the top account first.</source>
        <translation>先把最重要的客户发给我。</translation>
    </message>
    <message id="@Vantor any VIP risk today?">
        <source>@Vantor any VIP risk today?</source>
        <translation>@Vantor 今天有 VIP 风险吗？</translation>
    </message>
    <message id="One renewal risk. I flagged the account and drafted next steps.">
        <source>One renewal risk. I flagged the account and drafted next steps.</source>
        <translation>有一个续约风险。我已标记该客户并起草了后续步骤。</translation>
    </message>
    <message id="WeChat Wrenlet">
        <source>WeChat Wrenlet</source>
        <translation>微信 Wrenlet</translation>
    </message>
    <message id="Direct messages wake your agent">
        <source>Direct messages wake your agent</source>
        <translation>私信即可唤醒你的智能体</translation>
    </message>
    <message id="Draft a reply to the client about the delayed shipment.">
        <source>Draft a reply to the client about the delayed shipment.</source>
        <translation>给客户起草一封关于发货延迟的回复。</translation>
    </message>
    <message id="Drafted a polite update with a new delivery window and a discount offer. Want me to send it?">
        <source>Drafted a polite update with a new delivery window and a discount offer. Want me to send it?</source>
        <translation>已起草一封礼貌的更新，附上新的送达时间和折扣优惠。要我发送吗？</translation>
    </message>
    <message id="Yes, and remind me to follow up tomorrow.">
        <source>Yes, and remind me to follow up tomorrow.</source>
        <translation>好的，并提醒我明天跟进。</translation>
    </message>
    <message id="What&#x27;s on my plate today?">
        <source>What's on my plate today?</source>
        <translation>我今天有什么安排？</translation>
    </message>
    <message id="Two calls and the launch review at 3 PM. I moved the design sync to Thursday.">
        <source>Two calls and the launch review at 3 PM. I moved the design sync to Thursday.</source>
        <translation>两个电话和下午 3 点的发布评审。我把设计同步会挪到了周四。</translation>
    </message>
    <message id="Engineering">
        <source>Engineering</source>
        <translation>工程</translation>
    </message>
    <message id="#project-alpha">
        <source>#project-alpha</source>
        <translation>#project-alpha</translation>
    </message>
    <message id="Message #project-alpha">
        <source>Message #project-alpha</source>
        <translation>发消息到 #project-alpha</translation>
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
        <translation>今天合并了 3 个 PR。CI 全绿。部署安排在下午 5 点。</translation>
    </message>
    <message id="All systems green. Deploy at 5 PM as planned.">
        <source>All systems green. Deploy at 5 PM as planned.</source>
        <translation>所有系统正常。按计划下午 5 点部署。</translation>
    </message>
    <message id="Voice.Devices.Header">
        <source>Audio Devices</source>
        <translation>音频设备</translation>
    </message>
    <message id="Voice.Devices.Footer">
        <source>Device changes take effect on the next call.</source>
        <translation>设备更改将在下次通话时生效。</translation>
    </message>
    <message id="Voice.Devices.Mic">
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message id="Voice.Devices.Speaker">
        <source>Speaker</source>
        <translation>扬声器</translation>
    </message>
    <message id="Voice.Devices.Auto">
        <source>Automatic (system default)</source>
        <translation>自动（系统默认）</translation>
    </message>
    <message id="Voice.Devices.Disconnected">
        <source>Selected device (disconnected)</source>
        <translation>所选设备（已断开）</translation>
    </message>
    <message id="Voice.Persona.Header">
        <source>Instructions</source>
        <translation>指令</translation>
    </message>
    <message id="Voice.Persona.UseGlobal">
        <source>Use my global instructions</source>
        <translation>使用我的全局指令</translation>
    </message>
    <message id="Voice.Persona.Placeholder">
        <source>Describe how Vantor should talk with you — your name, tone, and anything it should always know.</source>
        <translation>描述 Vantor 应如何与你交谈——你的名字、语气，以及它应始终知道的事。</translation>
    </message>
    <message id="Voice.Persona.Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="Voice.Persona.Footer.Custom">
        <source>In voice calls Vantor uses only these instructions. Changes take effect on the next call.</source>
        <translation>在语音通话中 Vantor 只使用这些指令。更改将在下次通话时生效。</translation>
    </message>
    <message id="Voice.Persona.Footer.Global">
        <source>Vantor draws on your global instructions and memory to know who you are. Turn this off to write voice-only instructions instead.</source>
        <translation>Vantor 会借助你的全局指令和记忆来了解你。关闭后可改为编写仅用于语音的指令。</translation>
    </message>
    <message id="Voice.Advanced.Header">
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message id="Voice.AudioProcessing.Label">
        <source>Audio Processing</source>
        <translation>音频处理</translation>
    </message>
    <message id="Voice.AudioProcessing.Auto">
        <source>Automatic (Recommended)</source>
        <translation>自动（推荐）</translation>
    </message>
    <message id="Voice.AudioProcessing.MacVoice">
        <source>System voice processing</source>
        <translation>系统语音处理</translation>
    </message>
    <message id="Voice.AudioProcessing.CleanDevice">
        <source>Clean device input</source>
        <translation>使用设备的干净输入</translation>
    </message>
    <message id="Voice.AudioProcessing.Footer.MacVoice">
        <source>Helps when Vantor plays through speakers and the microphone may hear it.</source>
        <translation>当 Vantor 通过扬声器播放、麦克风可能听到它时很有帮助。</translation>
    </message>
    <message id="Voice.AudioProcessing.Footer.CleanDevice">
        <source>For microphones or apps that already clean up voice.</source>
        <translation>适用于已能清理语音的麦克风或应用。</translation>
    </message>
    <message id="Voice.AudioProcessing.Footer.Auto">
        <source>Vantor chooses the best microphone processing for the selected devices.</source>
        <translation>Vantor 会为所选设备选择最佳的麦克风处理方式。</translation>
    </message>
    <message id="Voice.AXWarn.Row">
        <source>Keyboard shortcuts need Accessibility permission</source>
        <translation>键盘快捷键需要辅助功能权限</translation>
    </message>
    <message id="Voice.AXWarn.OpenPermissions">
        <source>Open Permissions</source>
        <translation>打开权限</translation>
    </message>
    <message id="Got it">
        <source>Got it</source>
        <translation>知道了</translation>
    </message>
    <message id="Research Plan">
        <source>Research Plan</source>
        <translation>研究计划</translation>
    </message>
    <message id="Updated Research Plan">
        <source>Updated Research Plan</source>
        <translation>更新的研究计划</translation>
    </message>
    <message id="Plan Approved">
        <source>Plan Approved</source>
        <translation>计划已批准</translation>
    </message>
    <message id="Plan">
        <source>Plan</source>
        <translation>计划</translation>
    </message>
    <message id="Plan approved — executing">
        <source>Plan approved — executing</source>
        <translation>计划已批准 — 正在执行</translation>
    </message>
    <message id="Connect to Server">
        <source>Connect to Server</source>
        <translation>连接到服务器</translation>
    </message>
    <message id="Enter your API endpoint and key to get started.">
        <source>Enter your API endpoint and key to get started.</source>
        <translation>输入您的 API 端点和密钥以开始使用。</translation>
    </message>
    <message id="Endpoint URL">
        <source>Endpoint URL</source>
        <translation>端点 URL</translation>
    </message>
    <message id="API Key">
        <source>API Key</source>
        <translation>API 密钥</translation>
    </message>
    <message id="Paste your API key">
        <source>Paste your API key</source>
        <translation>粘贴您的 API 密钥</translation>
    </message>
    <message id="Test Connection">
        <source>Test Connection</source>
        <translation>测试连接</translation>
    </message>
    <message id="Testing…">
        <source>Testing…</source>
        <translation>正在测试…</translation>
    </message>
    <message id="Connected successfully">
        <source>Connected successfully</source>
        <translation>连接成功</translation>
    </message>
    <message id="Invalid URL">
        <source>Invalid URL</source>
        <translation>无效的 URL</translation>
    </message>
    <message id="Invalid API key">
        <source>Invalid API key</source>
        <translation>无效的 API 密钥</translation>
    </message>
    <message id="Unexpected response">
        <source>Unexpected response</source>
        <translation>意外的响应</translation>
    </message>
    <message id="Use an https:// address for a remote server">
        <source>Use an https:// address for a remote server</source>
        <translation>远程服务器请使用 https:// 地址</translation>
    </message>
    <message id="The request timed out.">
        <source>The request timed out.</source>
        <translation>请求超时。</translation>
    </message>
    <message id="Save failed: %1">
        <source>Save failed: %1</source>
        <translation>保存失败：%1</translation>
    </message>
    <message id="Sidebar.FilterByAgent">
        <source>Filter by agent</source>
        <translation>按智能体筛选</translation>
    </message>
    <message id="Sidebar.AllAgents">
        <source>All agents</source>
        <translation>所有智能体</translation>
    </message>
    <message id="Channels">
        <source>Channels</source>
        <translation>频道</translation>
    </message>
    <message id="Auto-run">
        <source>Auto-run</source>
        <translation>自动运行</translation>
    </message>
    <message id="%lld of %lld completed">
        <source>%1 of %2 completed</source>
        <translation>已完成 %1 / %2</translation>
    </message>
    <message id="Copy Message">
        <source>Copy Message</source>
        <translation>拷贝消息</translation>
    </message>
    <message id="Copy message">
        <source>Copy message</source>
        <translation>拷贝消息</translation>
    </message>
    <message id="Show more…">
        <source>Show more…</source>
        <translation>显示更多…</translation>
    </message>
    <message id="Show less">
        <source>Show less</source>
        <translation>收起</translation>
    </message>
    <message id="Messages could not be loaded.">
        <source>Messages could not be loaded.</source>
        <translation>无法加载消息。</translation>
    </message>
    <message id="%1 more items…">
        <source>%1 more items…</source>
        <translation>还有 %1 项…</translation>
    </message>
    <message id="Conversation.SideChat">
        <source>Side Chat</source>
        <translation>侧边聊天</translation>
    </message>
    <message id="Conversation.SideChat.Temporary">
        <source>Temporary conversation. It disappears when you quit the app.</source>
        <translation>临时对话，退出应用后即会消失。</translation>
    </message>
    <message id="Conversation.SideChat.Back">
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message id="Conversation.SideChat.Placeholder">
        <source>Ask anything</source>
        <translation>随便问点什么</translation>
    </message>
    <message id="Conversation.SideChat.Stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="Conversation.SideChat.ApprovalTitle">
        <source>Wants to run %1</source>
        <translation>想要运行 %1</translation>
    </message>
    <message id="Allow">
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message id="Conversation.Reply.JumpToSource">
        <source>Show in conversation</source>
        <translation>在对话中显示</translation>
    </message>
    <message id="MemoryAtlas.Web.LoadFailed">
        <source>The memory atlas could not be drawn.</source>
        <translation>无法绘制记忆图谱。</translation>
    </message>
    <message id="MemoryAtlas.Web.Boot">
        <source>Laying out your memory…</source>
        <translation>正在布局你的记忆…</translation>
    </message>
    <message id="MemoryAtlas.Web.Bundle">
        <source>Memory bundle</source>
        <translation>记忆包</translation>
    </message>
    <message id="MemoryAtlas.Web.Busy">
        <source>Arranging…</source>
        <translation>正在排列…</translation>
    </message>
    <message id="MemoryAtlas.Web.Section.Types">
        <source>Types</source>
        <translation>类型</translation>
    </message>
    <message id="MemoryAtlas.Web.Section.Filters">
        <source>Filters</source>
        <translation>筛选</translation>
    </message>
    <message id="MemoryAtlas.Web.Search.Placeholder">
        <source>Search entities</source>
        <translation>搜索实体</translation>
    </message>
    <message id="MemoryAtlas.Web.Search.Matches">
        <source>matches</source>
        <translation>个匹配</translation>
    </message>
    <message id="MemoryAtlas.Web.Search.NoMatches">
        <source>No matches</source>
        <translation>无匹配</translation>
    </message>
    <message id="MemoryAtlas.Web.Filter.HideOther">
        <source>Hide other types</source>
        <translation>隐藏其他类型</translation>
    </message>
    <message id="MemoryAtlas.Web.Filter.MinSupport">
        <source>Minimum support</source>
        <translation>最低支持度</translation>
    </message>
    <message id="MemoryAtlas.Web.Reset">
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message id="MemoryAtlas.Web.Hint.Line1">
        <source>Drag to move, scroll to zoom.</source>
        <translation>拖动可移动，滚动可缩放。</translation>
    </message>
    <message id="MemoryAtlas.Web.Hint.Line2">
        <source>Click an entity to see its facts.</source>
        <translation>点击实体可查看其事实。</translation>
    </message>
    <message id="MemoryAtlas.Web.Hint.Line3">
        <source>Press Esc to clear the selection.</source>
        <translation>按 Esc 清除选择。</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Type">
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Scope">
        <source>Scope</source>
        <translation>范围</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Degree">
        <source>Connections</source>
        <translation>关联</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Support">
        <source>Support</source>
        <translation>支持度</translation>
    </message>
    <message id="MemoryAtlas.Web.Legend.Toggle">
        <source>Legend</source>
        <translation>图例</translation>
    </message>
    <message id="MemoryAtlas.Web.NoMatch">
        <source>Nothing matches these filters.</source>
        <translation>没有符合这些筛选条件的内容。</translation>
    </message>
    <message id="MemoryAtlas.Web.NoMatch.Reset">
        <source>Reset filters</source>
        <translation>重置筛选</translation>
    </message>
    <message id="MemoryAtlas.Web.Legend.Other">
        <source>Other types</source>
        <translation>其他类型</translation>
    </message>
    <message id="MemoryAtlas.Web.Legend.OtherShort">
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message id="MemoryAtlas.Web.Showing">
        <source>Showing</source>
        <translation>显示</translation>
    </message>
    <message id="MemoryAtlas.Web.Facts">
        <source>Facts</source>
        <translation>事实</translation>
    </message>
    <message id="MemoryAtlas.Web.Facts.More">
        <source>more</source>
        <translation>条</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Constellation">
        <source>Constellation</source>
        <translation>星座</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Strata">
        <source>Strata</source>
        <translation>分层</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Domains">
        <source>Domains</source>
        <translation>领域</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Timeline">
        <source>Timeline</source>
        <translation>时间线</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Attention">
        <source>Attention</source>
        <translation>关注度</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.People">
        <source>People</source>
        <translation>人物</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Orgs">
        <source>Organizations</source>
        <translation>组织</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Projects">
        <source>Projects</source>
        <translation>项目</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Tools">
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Concepts">
        <source>Concepts</source>
        <translation>概念</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Docs">
        <source>Documents</source>
        <translation>文档</translation>
    </message>
    <message id="MemoryAtlas.Web.Timeline.Undated">
        <source>Undated</source>
        <translation>无日期</translation>
    </message>
    <message id="MemoryAtlas.Web.Attention.Rim">
        <source>Rarely recalled</source>
        <translation>很少被回忆</translation>
    </message>
    <message id="MemoryAtlas.Web.Attention.Core">
        <source>Often recalled</source>
        <translation>经常被回忆</translation>
    </message>
    <message id="MemoryAtlas.NativeLoading">
        <source>Loading memory…</source>
        <translation>正在加载记忆…</translation>
    </message>
    <message id="MemoryAtlas.Unsupported.Title">
        <source>Memory Atlas isn't available</source>
        <translation>记忆图谱不可用</translation>
    </message>
    <message id="MemoryAtlas.Sparse.Title">
        <source>Not enough to draw yet</source>
        <translation>内容还不足以绘制</translation>
    </message>
    <message id="MemoryAtlas.Sparse.Subtitle">
        <source>As Vantor remembers more people, projects and how they relate, they will appear here.</source>
        <translation>随着 Vantor 记住更多人物、项目及其相互关系，它们会显示在这里。</translation>
    </message>
    <message id="MemoryAtlas.Empty.OpenSettings">
        <source>Open Settings</source>
        <translation>打开设置</translation>
    </message>
    <message id="MemoryAtlas.Empty.Hint">
        <source>Turn on episodic memory in Settings</source>
        <translation>在设置中开启情景记忆</translation>
    </message>
    <message id="MemoryAtlas.Empty.Title">
        <source>Memory is off</source>
        <translation>记忆已关闭</translation>
    </message>
    <message id="MemoryAtlas.Empty.Subtitle">
        <source>Turn on episodic memory to see what Vantor remembers across your conversations.</source>
        <translation>开启情景记忆，即可查看 Vantor 在各次对话中记住的内容。</translation>
    </message>
    <message id="MemoryAtlas.Building.Title">
        <source>Building your memory</source>
        <translation>正在构建你的记忆</translation>
    </message>
    <message id="MemoryAtlas.Building.Subtitle">
        <source>The atlas appears once the first memories are in place.</source>
        <translation>首批记忆就绪后，图谱就会显示。</translation>
    </message>
    <message id="MemoryAtlas.Repair.OpenSettings">
        <source>Open Settings to reinstall</source>
        <translation>打开设置以重新安装</translation>
    </message>
    <message id="MemoryAtlas.Failed.Title">
        <source>The memory atlas could not be loaded</source>
        <translation>无法加载记忆图谱</translation>
    </message>
    <message id="MemoryAtlas.Failed.Subtitle">
        <source>The memory files could not be read.</source>
        <translation>无法读取记忆文件。</translation>
    </message>
    <message id="MemoryAtlas.Failed.Retry">
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message id="MemoryAtlas.OffBanner">
        <source>Memory is off: nothing new is being remembered.</source>
        <translation>记忆已关闭：不会记住任何新内容。</translation>
    </message>
    <message id="MemoryAtlas.RefreshChip">
        <source>Newer memory available: refresh</source>
        <translation>有更新的记忆：刷新</translation>
    </message>
    <message id="+%1">
        <source>+%1</source>
        <translation>+%1</translation>
    </message>
    <message id="Outline">
        <source>Outline</source>
        <translation>大纲</translation>
    </message>
    <message id="Load earlier messages">
        <source>Load earlier messages</source>
        <translation>加载更早的消息</translation>
    </message>
    <message id="New update available">
        <source>New update available</source>
        <translation>有新的更新可用</translation>
    </message>
    <message id="Install Now">
        <source>Install Now</source>
        <translation>立即安装</translation>
    </message>
    <message id="Vantor is still working">
        <source>Vantor is still working</source>
        <translation>Vantor 仍在工作</translation>
    </message>
    <message id="Vantor is still running tasks. Relaunching now will interrupt that work.">
        <source>Vantor is still running tasks. Relaunching now will interrupt that work.</source>
        <translation>Vantor 仍在运行任务。现在重新启动会中断这些工作。</translation>
    </message>
    <message id="Wait for Vantor">
        <source>Wait for Vantor</source>
        <translation>等待 Vantor</translation>
    </message>
    <message id="Update anyway">
        <source>Update anyway</source>
        <translation>仍然更新</translation>
    </message>
    <message id="You&#x27;re up to date">
        <source>You're up to date</source>
        <translation>已是最新版本</translation>
    </message>
    <message id="Vantor Dadeziz %1 is the latest version.">
        <source>Vantor Dadeziz %1 is the latest version.</source>
        <translation>Vantor Dadeziz %1 是最新版本。</translation>
    </message>
    <message id="Update check failed">
        <source>Update check failed</source>
        <translation>检查更新失败</translation>
    </message>
    <message id="Update failed">
        <source>Update failed</source>
        <translation>更新失败</translation>
    </message>
    <message id="WhatsNew.0_4_9.Highlight1">
        <source>Stronger Episodic Memory — richer shared knowledge can fill gaps while your existing facts stay intact</source>
        <translation>情景记忆更强大——更丰富的共享知识可以填补空白，同时保留你已有的事实</translation>
    </message>
    <message id="WhatsNew.0_4_9.Highlight2">
        <source>Choose Auto, OpenAI, or Qwen for realtime voice from the developer routing controls</source>
        <translation>可在开发者路由控制中为实时语音选择自动、OpenAI 或 Qwen</translation>
    </message>
    <message id="WhatsNew.0_4_9.Highlight3">
        <source>Voice settings now apply to the running engine immediately and no longer revive an old mini model</source>
        <translation>语音设置现在会立即应用到正在运行的引擎，不再让旧的 mini 模型重新启用</translation>
    </message>
    <message id="WhatsNew.0_4_8.Highlight1">
        <source>Connect Gmail, Drive, Analytics, and Ads — sign in through your browser</source>
        <translation>连接 Gmail、Drive、Analytics 和 Ads——通过浏览器登录</translation>
    </message>
    <message id="WhatsNew.0_4_8.Highlight2">
        <source>Sending or replying in Gmail waits for your click — To, Cc, Bcc, subject and body are all on the card</source>
        <translation>在 Gmail 中发送或回复会等你点击确认——收件人、抄送、密送、主题和正文都显示在卡片上</translation>
    </message>
    <message id="WhatsNew.0_4_8.Highlight3">
        <source>Post to X from Vantor after you approve, including images</source>
        <translation>经你批准后即可从 Vantor 发帖到 X，支持图片</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight1">
        <source>Select any part of a reply to ask about it — your question arrives with the passage attached</source>
        <translation>选中回复的任意部分即可就此提问——你的问题会附带该段落</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight2">
        <source>Open a side chat to dig into a detail — a full agent, right beside the conversation you were already having</source>
        <translation>打开侧边聊天深入了解细节——完整的智能体就在你正在进行的对话旁边</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight3">
        <source>Continue any finished answer in a new chat, and take it to a different agent if you want</source>
        <translation>可在新聊天中继续任何已完成的回答，还可以交给其他智能体</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight4">
        <source>Connect Salesforce, Jira, Confluence and more — 17 services now sign in through your browser</source>
        <translation>连接 Salesforce、Jira、Confluence 等——现在有 17 项服务可通过浏览器登录</translation>
    </message>
    <message id="WhatsNew.0_4_6.Highlight1">
        <source>Watch Vantor work — a live checklist shows each step of a long task as it finishes</source>
        <translation>查看 Vantor 的工作过程——实时清单会在长任务的每一步完成时显示出来</translation>
    </message>
    <message id="WhatsNew.0_4_6.Highlight2">
        <source>Connect your X account so Vantor can read and search on your behalf — posting always waits for your click</source>
        <translation>连接你的 X 账号，让 Vantor 代你阅读和搜索——发帖始终需要你点击确认</translation>
    </message>
    <message id="WhatsNew.0_4_6.Highlight3">
        <source>Leaving a chat mid-task and coming back no longer loses the task's progress</source>
        <translation>任务进行中离开聊天再返回，不会再丢失任务进度</translation>
    </message>
    <message id="WhatsNew.0_4_4.Highlight1">
        <source>Tell Vantor how detailed you want replies — concise or thorough — for each agent</source>
        <translation>可为每个智能体告诉 Vantor 你希望回复有多详细——简洁或详尽</translation>
    </message>
    <message id="WhatsNew.0_4_4.Highlight2">
        <source>Vantor verifies an MCP server connection the moment you save it</source>
        <translation>保存 MCP 服务器连接时，Vantor 会立即进行验证</translation>
    </message>
    <message id="WhatsNew.0_4_4.Highlight3">
        <source>Safer external actions that never silently repeat after a crash, plus a smoother, resizable chat</source>
        <translation>外部操作更安全，崩溃后绝不会悄悄重复执行；聊天也更流畅并可调整大小</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight1">
        <source>My Memory — explore everything Vantor remembers about you as an interactive 3D map</source>
        <translation>我的记忆——以交互式 3D 地图探索 Vantor 记住的关于你的一切</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight2">
        <source>Connect a Shopify store and let Vantor work with your products and orders</source>
        <translation>连接 Shopify 店铺，让 Vantor 处理你的商品和订单</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight3">
        <source>A tidier sidebar — Artifacts and My Memory tuck away under More</source>
        <translation>更整洁的侧边栏——产物和我的记忆收纳到“更多”下</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight4">
        <source>A stopped task always comes back with an answer, and you can see when Vantor is tidying context</source>
        <translation>已停止的任务总会返回一个回答，你也能看到 Vantor 何时在整理上下文</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight1">
        <source>Long conversations stay fast — smarter context management that keeps what matters</source>
        <translation>长对话依然流畅——更智能的上下文管理，保留重要内容</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight2">
        <source>Find any meeting recording in the file manager, right from the job list</source>
        <translation>可直接从任务列表在文件管理器中找到任意会议录音</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight3">
        <source>Vantor warns during recording when no speech is coming through</source>
        <translation>录音时如果没有收到语音，Vantor 会发出提醒</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight4">
        <source>Lower memory use and smoother scrolling in long chats</source>
        <translation>长聊天中内存占用更低，滚动更流畅</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight1">
        <source>Vantor suggests the right skill when a task needs one — install and continue in one tap</source>
        <translation>任务需要技能时，Vantor 会推荐合适的技能——一键安装并继续</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight2">
        <source>Jump between agents with Ctrl+1–Ctrl+9; pin and collapse your favorites</source>
        <translation>使用 Ctrl+1–Ctrl+9 在智能体之间切换；可置顶和折叠常用智能体</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight3">
        <source>Cleaner Settings — reorganized General and Permissions</source>
        <translation>更清晰的设置——重新整理了“通用”和“权限”</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight4">
        <source>Steadier sign-in, desktop control across display changes, and safer tool retries</source>
        <translation>登录更稳定，显示器变更时桌面控制依然可用，工具重试更安全</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight1">
        <source>Vantor can now operate this computer — pause, take over, or stop anytime</source>
        <translation>Vantor 现在可以操作这台电脑——随时暂停、接管或停止</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight2">
        <source>Organize chats into Projects with shared instructions and colors</source>
        <translation>用带有共享指令和颜色的项目整理聊天</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight3">
        <source>Agents can ask you questions — answer right from the Island</source>
        <translation>智能体可以向你提问——直接在灵动岛中回答</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight4">
        <source>Faster voice replies for quick tasks, steadier meeting recording</source>
        <translation>简单任务的语音回复更快，会议录音更稳定</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight1">
        <source>See every agent's tasks at a glance on the redesigned Home</source>
        <translation>在重新设计的首页上一目了然地查看每个智能体的任务</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight2">
        <source>Full-screen native views for Schedules, Artifacts, and MCP Servers</source>
        <translation>计划任务、产物和 MCP 服务器采用全屏原生视图</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight3">
        <source>Preview published files instantly with Quick Look</source>
        <translation>使用快速查看即时预览已发布的文件</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight4">
        <source>Steadier voice, safer drafts, and a snappier interface</source>
        <translation>语音更稳定，草稿更安全，界面更灵敏</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight1">
        <source>Set a default working folder for each agent</source>
        <translation>为每个智能体设置默认工作文件夹</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight2">
        <source>Sessions now open under the right agent</source>
        <translation>会话现在会在正确的智能体下打开</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight3">
        <source>More resilient reconnects — no lost activity after a brief disconnect</source>
        <translation>重连更可靠——短暂断开后不会丢失活动</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight4">
        <source>Quieter update checks with a one-click Restart</source>
        <translation>更新检查更安静，一键即可重启</translation>
    </message>
    <message id="Browser Automation">
        <source>Browser Automation</source>
        <translation>浏览器自动化</translation>
    </message>
    <message id="Give agents a dedicated Chrome workspace for reliable browser tasks.">
        <source>Give agents a dedicated Chrome workspace for reliable browser tasks.</source>
        <translation>为智能体提供专用的 Chrome 工作区，可靠地完成浏览器任务。</translation>
    </message>
    <message id="Connection">
        <source>Connection</source>
        <translation>连接</translation>
    </message>
    <message id="Chrome Control">
        <source>Chrome Control</source>
        <translation>Chrome 控制</translation>
    </message>
    <message id="Agents use a dedicated Chrome automation clone built from one selected Chrome profile. This keeps Playwright stable without taking over your full multi-profile browser.">
        <source>Agents use a dedicated Chrome automation clone built from one selected Chrome profile. This keeps Playwright stable without taking over your full multi-profile browser.</source>
        <translation>智能体使用由所选的一个 Chrome 配置文件构建的专用 Chrome 自动化克隆。这样既能让 Playwright 保持稳定，又不会接管你包含多个配置文件的整个浏览器。</translation>
    </message>
    <message id="Profile &amp; Behavior">
        <source>Profile &amp; Behavior</source>
        <translation>配置文件与行为</translation>
    </message>
    <message id="Set up Browser Automation to choose a source profile and connection behavior.">
        <source>Set up Browser Automation to choose a source profile and connection behavior.</source>
        <translation>设置浏览器自动化后，即可选择源配置文件和连接行为。</translation>
    </message>
    <message id="Keep browser connection alive">
        <source>Keep browser connection alive</source>
        <translation>保持浏览器连接</translation>
    </message>
    <message id="Source Profile">
        <source>Source Profile</source>
        <translation>源配置文件</translation>
    </message>
    <message id="Pick the Chrome profile that should be cloned into the dedicated automation browser. Automatic mode follows Chrome's last used profile; explicit mode pins one source profile until you change it.">
        <source>Pick the Chrome profile that should be cloned into the dedicated automation browser. Automatic mode follows Chrome's last used profile; explicit mode pins one source profile until you change it.</source>
        <translation>选择要克隆到专用自动化浏览器中的 Chrome 配置文件。自动模式跟随 Chrome 上次使用的配置文件；指定模式会固定一个源配置文件，直到你更改为止。</translation>
    </message>
    <message id="Agents do not reuse your entire Chrome app. They use one chosen profile cloned into a dedicated automation browser.">
        <source>Agents do not reuse your entire Chrome app. They use one chosen profile cloned into a dedicated automation browser.</source>
        <translation>智能体不会复用你的整个 Chrome 应用，而是使用克隆到专用自动化浏览器中的一个所选配置文件。</translation>
    </message>
    <message id="Refresh Clone">
        <source>Refresh Clone</source>
        <translation>刷新克隆</translation>
    </message>
    <message id="Ready. Agents will use the dedicated Chrome automation browser for browser tasks.">
        <source>Ready. Agents will use the dedicated Chrome automation browser for browser tasks.</source>
        <translation>已就绪。智能体将使用专用的 Chrome 自动化浏览器执行浏览器任务。</translation>
    </message>
    <message id="Connected to Chrome. Browser automation is ready.">
        <source>Connected to Chrome. Browser automation is ready.</source>
        <translation>已连接到 Chrome，浏览器自动化已就绪。</translation>
    </message>
    <message id="Browser automation configured but not connected.">
        <source>Browser automation configured but not connected.</source>
        <translation>浏览器自动化已配置但未连接。</translation>
    </message>
    <message id="Browser automation is configured but not connected.">
        <source>Browser automation is configured but not connected.</source>
        <translation>浏览器自动化已配置，但尚未连接。</translation>
    </message>
    <message id="Retry Connection">
        <source>Retry Connection</source>
        <translation>重试连接</translation>
    </message>
    <message id="This will automatically install the Playwright MCP server and configure a dedicated Chrome automation browser cloned from one of your Chrome profiles.">
        <source>This will automatically install the Playwright MCP server and configure a dedicated Chrome automation browser cloned from one of your Chrome profiles.</source>
        <translation>这将自动安装 Playwright MCP 服务器，并配置一个从你的某个 Chrome 配置文件克隆而来的专用 Chrome 自动化浏览器。</translation>
    </message>
    <message id="Enable Browser Automation">
        <source>Enable Browser Automation</source>
        <translation>启用浏览器自动化</translation>
    </message>
    <message id="Browser automation needs setup on this computer">
        <source>Browser automation needs setup on this computer</source>
        <translation>需要在这台电脑上设置浏览器自动化</translation>
    </message>
    <message id="Playwright MCP is configured but not connected. Run setup to connect to Chrome.">
        <source>Playwright MCP is configured but not connected. Run setup to connect to Chrome.</source>
        <translation>Playwright MCP 已配置但未连接。请运行设置以连接到 Chrome。</translation>
    </message>
    <message id="Set Up">
        <source>Set Up</source>
        <translation>设置</translation>
    </message>
    <message id="Google Chrome is required">
        <source>Google Chrome is required</source>
        <translation>需要 Google Chrome</translation>
    </message>
    <message id="Browser automation uses Playwright MCP which requires Chrome. Install Chrome and try again.">
        <source>Browser automation uses Playwright MCP which requires Chrome. Install Chrome and try again.</source>
        <translation>浏览器自动化使用需要 Chrome 的 Playwright MCP。请安装 Chrome 后重试。</translation>
    </message>
    <message id="Download Chrome">
        <source>Download Chrome</source>
        <translation>下载 Chrome</translation>
    </message>
    <message id="Download Node.js">
        <source>Download Node.js</source>
        <translation>下载 Node.js</translation>
    </message>
    <message id="Let agents browse the web using your Chrome — with your sessions, cookies, and logins.">
        <source>Let agents browse the web using your Chrome — with your sessions, cookies, and logins.</source>
        <translation>让智能体使用你的 Chrome 浏览网页——沿用你的会话、Cookie 和登录状态。</translation>
    </message>
    <message id="Checking connection...">
        <source>Checking connection...</source>
        <translation>正在检查连接...</translation>
    </message>
    <message id="Connected to Chrome">
        <source>Connected to Chrome</source>
        <translation>已连接到 Chrome</translation>
    </message>
    <message id="Ready (connects on demand)">
        <source>Ready (connects on demand)</source>
        <translation>已就绪（按需连接）</translation>
    </message>
    <message id="Configured but not connected">
        <source>Configured but not connected</source>
        <translation>已配置但未连接</translation>
    </message>
    <message id="Not configured">
        <source>Not configured</source>
        <translation>未配置</translation>
    </message>
    <message id="Chrome not installed">
        <source>Chrome not installed</source>
        <translation>未安装 Chrome</translation>
    </message>
    <message id="Chrome stays hidden in background. Faster browser tools.">
        <source>Chrome stays hidden in background. Faster browser tools.</source>
        <translation>Chrome 在后台保持隐藏，浏览器工具响应更快。</translation>
    </message>
    <message id="Chrome opens on demand and closes after each turn.">
        <source>Chrome opens on demand and closes after each turn.</source>
        <translation>Chrome 按需打开，并在每轮结束后关闭。</translation>
    </message>
    <message id="Automatic (last used profile)">
        <source>Automatic (last used profile)</source>
        <translation>自动（上次使用的配置文件）</translation>
    </message>
    <message id="Conversation.SideChat.SelectionCount" numerus="yes">
        <source>%n selected passages</source>
        <translation>
            <numerusform>已选 %n 段内容</numerusform>
        </translation>
    </message>
    <message id="Permissions.Microphone.Allowed">
        <source>Allowed. Voice calls and meeting recordings use the microphone.</source>
        <translation>已允许。语音通话和会议录音会使用麦克风。</translation>
    </message>
    <message id="Permissions.Microphone.Denied">
        <source>Turned off. Voice calls and meeting recordings cannot use the microphone until you allow it here.</source>
        <translation>已关闭。在此处允许之前，语音通话和会议录音无法使用麦克风。</translation>
    </message>
    <message id="Permissions.Microphone.Missing">
        <source>No microphone found. Connect one, or choose an input in the sound settings.</source>
        <translation>未找到麦克风。请连接麦克风，或在声音设置中选择输入设备。</translation>
    </message>
    <message id="Permissions.Microphone.NotAsked">
        <source>Not decided yet. You are asked the first time a call or a recording needs it.</source>
        <translation>尚未决定。通话或录音第一次需要时会询问你。</translation>
    </message>
    <message id="Permissions.Microphone.TurnOff">
        <source>Turn Off</source>
        <translation>关闭</translation>
    </message>
    <message id="Permissions.Microphone.SoundSettings">
        <source>Open Sound Settings</source>
        <translation>打开声音设置</translation>
    </message>
    <message id="zop.mic.consent.deny">
        <source>Don't Allow</source>
        <translation>不允许</translation>
    </message>
    <message id="zop.mic.consent.allow">
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message id="[%1] %2">
        <source>[%1] %2</source>
        <translation>[%1] %2</translation>
    </message>
    <message id="Couldn&#x27;t read the image file">
        <source>Couldn't read the image file</source>
        <translation>无法读取图片文件</translation>
    </message>
    <message id="Image must be under 2 MB">
        <source>Image must be under 2 MB</source>
        <translation>图片必须小于 2 MB</translation>
    </message>
    <message id="zop.mic.refusal.denied">
        <source>Microphone is off for Vantor Dadeziz — turn it on in Settings → Permissions</source>
        <translation>Vantor Dadeziz 的麦克风已关闭，请在“设置 → 权限”中开启</translation>
    </message>
    <message id="zop.mic.refusal.missing">
        <source>No microphone found — connect one or choose it in the sound settings</source>
        <translation>未找到麦克风，请连接麦克风或在声音设置中选择</translation>
    </message>
    <message id="Credit balance exhausted. Purchase credits to continue.">
        <source>Credit balance exhausted. Purchase credits to continue.</source>
        <translation>Credits 余额已用完。请购买 Credits 以继续使用。</translation>
    </message>
    <message id="The cloud endpoint &quot;%1&quot; is not a valid address.">
        <source>The cloud endpoint "%1" is not a valid address.</source>
        <translation>云端地址“%1”不是有效的地址。</translation>
    </message>
    <message id="The cloud endpoint &quot;%1&quot; is refused: only https, or http to this computer, keeps the API key from travelling unencrypted.">
        <source>The cloud endpoint "%1" is refused: only https, or http to this computer, keeps the API key from travelling unencrypted.</source>
        <translation>云端地址“%1”被拒绝：只有 https，或指向本机的 http，才能避免 API 密钥以未加密的方式传输。</translation>
    </message>
    <message id="Browser.Unavailable.Title">
        <source>No web browser could be opened</source>
        <translation>无法打开网页浏览器</translation>
    </message>
    <message id="Browser.Unavailable.Message">
        <source>Open this address in a browser yourself, on this computer or another device:</source>
        <translation>请在本机或其他设备的浏览器中自行打开此地址：</translation>
    </message>
    <message id="Browser.Unavailable.Address">
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message id="Browser.Unavailable.Copy">
        <source>Copy Address</source>
        <translation>复制地址</translation>
    </message>
    <message id="ClaudeMigrate.Onboarding.Title">
        <source>Bring your Claude Code workflow?</source>
        <translation>要导入你的 Claude Code 工作流吗？</translation>
    </message>
    <message id="ClaudeMigrate.Onboarding.Detail">
        <source>We found Claude Code on this computer. Import your skills, agents, and MCP setup.</source>
        <translation>在这台电脑上发现了 Claude Code。可以导入你的技能、智能体和 MCP 设置。</translation>
    </message>
    <message id="QuickStart.Calendar.Title">
        <source>Calendar access</source>
        <translation>日历访问</translation>
    </message>
    <message id="QuickStart.Calendar.Subtitle">
        <source>Let Vantor read your schedule and create, move, or cancel events in your calendars</source>
        <translation>让 Vantor 读取你的日程，并在日历中创建、移动或取消活动</translation>
    </message>
    <message id="QuickStart.Memory.Title">
        <source>Episodic Memory</source>
        <translation>情景记忆</translation>
    </message>
    <message id="QuickStart.Memory.Subtitle">
        <source>Vantor remembers the people, projects, and decisions that matter across your conversations</source>
        <translation>Vantor 会在各个对话中记住重要的人、项目和决定</translation>
    </message>
    <message id="QuickStart.Slack.Title">
        <source>Slack</source>
        <translation>Slack</translation>
    </message>
    <message id="QuickStart.Slack.Subtitle">
        <source>Mention @Vantor in Slack to trigger tasks anytime; results are pushed back to your channels</source>
        <translation>在 Slack 中 @Vantor 即可随时触发任务，结果会推送回你的频道</translation>
    </message>
    <message id="QuickStart.Browser.Title">
        <source>Browser Automation</source>
        <translation>浏览器自动化</translation>
    </message>
    <message id="QuickStart.Browser.Subtitle">
        <source>Let Vantor open web pages, run analyses, scrape data, and more</source>
        <translation>让 Vantor 打开网页、进行分析、抓取数据等</translation>
    </message>
    <message id="QuickStart.WeCom.Title">
        <source>WeCom</source>
        <translation>企业微信</translation>
    </message>
    <message id="QuickStart.WeCom.Subtitle">
        <source>Register a WeCom bot to receive messages and trigger Vantor tasks from your team</source>
        <translation>注册企业微信机器人，接收团队消息并触发 Vantor 任务</translation>
    </message>
    <message id="QuickStart.Teams.Title">
        <source>Microsoft Teams</source>
        <translation>Microsoft Teams</translation>
    </message>
    <message id="QuickStart.Teams.Subtitle">
        <source>Connect a Teams conversation to trigger Vantor tasks from chats and channels</source>
        <translation>关联 Teams 会话，即可在聊天和频道中触发 Vantor 任务</translation>
    </message>
    <message id="Dashboard.Feature.MeetingRecording.Title">
        <source>Record a meeting</source>
        <translation>录制会议</translation>
    </message>
    <message id="Dashboard.Feature.MeetingRecording.Subtitle">
        <source>Capture a call and get structured notes — on-device.</source>
        <translation>录下通话并获得结构化的会议纪要——在本机处理。</translation>
    </message>
    <message id="Dashboard.Feature.BuildAgent.Title">
        <source>Build a custom agent</source>
        <translation>创建自定义智能体</translation>
    </message>
    <message id="Dashboard.Feature.BuildAgent.Subtitle">
        <source>Create a specialized agent with a defined role, tools, and instructions.</source>
        <translation>创建一个有明确角色、工具和指令的专用智能体。</translation>
    </message>
    <message id="Dashboard.Feature.ScheduleTask.Title">
        <source>Schedule a recurring task</source>
        <translation>设置定时任务</translation>
    </message>
    <message id="Dashboard.Feature.ScheduleTask.Subtitle">
        <source>Let Vantor run a prompt on a cron schedule and notify you with results.</source>
        <translation>让 Vantor 按计划运行提示词，并把结果通知你。</translation>
    </message>
    <message id="Dashboard.Feature.SkillStore.Title">
        <source>Browse Public Skills</source>
        <translation>浏览公开技能</translation>
    </message>
    <message id="Dashboard.Feature.SkillStore.Subtitle">
        <source>One-click install community-built skills that extend Vantor's capabilities.</source>
        <translation>一键安装社区构建的技能，扩展 Vantor 的能力。</translation>
    </message>
    <message id="Meeting recording unavailable">
        <source>Meeting recording unavailable</source>
        <translation>无法使用会议录音</translation>
    </message>
    <message id="Once it runs, open this page again.">
        <source>Once it runs, open this page again.</source>
        <translation>它运行后，请重新打开此页面。</translation>
    </message>
    <message id="Couldn&#x27;t move this conversation. Try again.">
        <source>Couldn't move this conversation. Try again.</source>
        <translation>无法移动此对话，请重试。</translation>
    </message>
    <message id="Invalid cron expression: it needs five fields (minute, hour, day of month, month, day of week), as in 0 9 * * *.">
        <source>Invalid cron expression: it needs five fields (minute, hour, day of month, month, day of week), as in 0 9 * * *.</source>
        <translation>cron 表达式无效：需要五个字段（分钟、小时、日、月、星期），例如 0 9 * * *。</translation>
    </message>
    <message id="Invalid cron expression: separate its five fields with spaces.">
        <source>Invalid cron expression: separate its five fields with spaces.</source>
        <translation>cron 表达式无效：请用空格分隔五个字段。</translation>
    </message>
    <message id="Invalid cron expression: the minute must be 0-59, *, a list, a range or a step such as */5.">
        <source>Invalid cron expression: the minute must be 0-59, *, a list, a range or a step such as */5.</source>
        <translation>cron 表达式无效：分钟必须是 0-59、*、列表、范围或 */5 这样的步长。</translation>
    </message>
    <message id="Invalid cron expression: the hour must be 0-23, *, a list, a range or a step such as */2.">
        <source>Invalid cron expression: the hour must be 0-23, *, a list, a range or a step such as */2.</source>
        <translation>cron 表达式无效：小时必须是 0-23、*、列表、范围或 */2 这样的步长。</translation>
    </message>
    <message id="Invalid cron expression: the day of month must be 1-31, *, a list, a range or a step.">
        <source>Invalid cron expression: the day of month must be 1-31, *, a list, a range or a step.</source>
        <translation>cron 表达式无效：日必须是 1-31、*、列表、范围或步长。</translation>
    </message>
    <message id="Invalid cron expression: the month must be 1-12 or jan-dec, *, a list, a range or a step.">
        <source>Invalid cron expression: the month must be 1-12 or jan-dec, *, a list, a range or a step.</source>
        <translation>cron 表达式无效：月份必须是 1-12 或 jan-dec、*、列表、范围或步长。</translation>
    </message>
    <message id="Invalid cron expression: the day of week must be 0-7 or sun-sat, *, a list, a range or a step.">
        <source>Invalid cron expression: the day of week must be 0-7 or sun-sat, *, a list, a range or a step.</source>
        <translation>cron 表达式无效：星期必须是 0-7 或 sun-sat、*、列表、范围或步长。</translation>
    </message>
    <message id="Couldn&#x27;t rename this conversation.">
        <source>Couldn't rename this conversation.</source>
        <translation>无法重命名此对话。</translation>
    </message>
    <message id="Couldn&#x27;t pin this conversation.">
        <source>Couldn't pin this conversation.</source>
        <translation>无法置顶此对话。</translation>
    </message>
    <message id="Couldn&#x27;t unpin this conversation.">
        <source>Couldn't unpin this conversation.</source>
        <translation>无法取消置顶此对话。</translation>
    </message>
    <message id="Couldn&#x27;t add this conversation to favorites.">
        <source>Couldn't add this conversation to favorites.</source>
        <translation>无法将此对话加入收藏。</translation>
    </message>
    <message id="Couldn&#x27;t remove this conversation from favorites.">
        <source>Couldn't remove this conversation from favorites.</source>
        <translation>无法将此对话移出收藏。</translation>
    </message>
    <message id="Couldn&#x27;t move this conversation.">
        <source>Couldn't move this conversation.</source>
        <translation>无法移动此对话。</translation>
    </message>
    <message id="Couldn&#x27;t delete this conversation.">
        <source>Couldn't delete this conversation.</source>
        <translation>无法删除此对话。</translation>
    </message>
    <message id="The engine took too long to answer. Try again.">
        <source>The engine took too long to answer. Try again.</source>
        <translation>引擎响应时间过长，请重试。</translation>
    </message>
    <message id="The engine isn&#x27;t answering. Check that it is running, then try again.">
        <source>The engine isn't answering. Check that it is running, then try again.</source>
        <translation>引擎没有响应。请确认它正在运行，然后重试。</translation>
    </message>
    <message id="That project no longer exists. Choose another one.">
        <source>That project no longer exists. Choose another one.</source>
        <translation>该项目已不存在，请选择其他项目。</translation>
    </message>
    <message id="The engine no longer has this conversation; it may have been deleted.">
        <source>The engine no longer has this conversation; it may have been deleted.</source>
        <translation>引擎中已没有此对话，它可能已被删除。</translation>
    </message>
    <message id="The engine ran into a problem. Try again.">
        <source>The engine ran into a problem. Try again.</source>
        <translation>引擎遇到问题，请重试。</translation>
    </message>
    <message id="Connect failed with status %1">
        <source>Connect failed with status %1</source>
        <translation>连接失败（状态 %1）</translation>
    </message>
    <message id="Use with the General Agent">
        <source>Use with the General Agent</source>
        <translation>供通用智能体使用</translation>
    </message>
    <message id="Couldn&#x27;t switch “%1” for the General Agent: %2">
        <source>Couldn't switch “%1” for the General Agent: %2</source>
        <translation>无法为通用智能体切换“%1”：%2</translation>
    </message>
    <message id="Another plan change is in progress.">
        <source>Another plan change is in progress.</source>
        <translation>另一项套餐变更正在进行中。</translation>
    </message>
    <message id="Loading your plan…">
        <source>Loading your plan…</source>
        <translation>正在加载你的套餐…</translation>
    </message>
    <message id="Sign in to change your plan.">
        <source>Sign in to change your plan.</source>
        <translation>登录后才能更改套餐。</translation>
    </message>
    <message id="Your current plan could not be loaded.">
        <source>Your current plan could not be loaded.</source>
        <translation>无法加载你当前的套餐。</translation>
    </message>
    <message id="Edit request failed">
        <source>Edit request failed</source>
        <translation>编辑请求失败</translation>
    </message>
    <message id="Integration request failed">
        <source>Integration request failed</source>
        <translation>集成请求失败</translation>
    </message>
    <message id="SSE request failed">
        <source>SSE request failed</source>
        <translation>事件流请求失败</translation>
    </message>
    <message id="inject request failed">
        <source>inject request failed</source>
        <translation>无法将消息传给正在运行的任务。</translation>
    </message>
    <message id="inject failed">
        <source>inject failed</source>
        <translation>引擎未接受给正在运行的任务的消息。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Reveal.Gone">
        <source>This recording is no longer on this computer.</source>
        <translation>此录音已不在这台电脑上。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Reveal.NoFileManager">
        <source>No file manager could show this recording.</source>
        <translation>没有可以显示此录音的文件管理器。</translation>
    </message>
    <message id="Sign in to see your plan and this period&#x27;s usage.">
        <source>Sign in to see your plan and this period's usage.</source>
        <translation>登录后即可查看你的套餐和本期用量。</translation>
    </message>
    <message id="Unknown error">
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message id="Could not load skills list: ">
        <source>Could not load skills list: </source>
        <translation>无法加载技能列表：</translation>
    </message>
    <message id="Failed to update keep-alive: ">
        <source>Failed to update keep-alive: </source>
        <translation>无法更新保持连接设置：</translation>
    </message>
    <message id="Failed to update source profile: ">
        <source>Failed to update source profile: </source>
        <translation>无法更新源配置文件：</translation>
    </message>
    <message id="Failed to refresh browser clone: ">
        <source>Failed to refresh browser clone: </source>
        <translation>无法刷新浏览器副本：</translation>
    </message>
    <message id="Failed to reach engine: ">
        <source>Failed to reach engine: </source>
        <translation>无法连接引擎：</translation>
    </message>
    <message id="Failed to configure: ">
        <source>Failed to configure: </source>
        <translation>配置失败：</translation>
    </message>
    <message id="Cannot reach Vantor Engine: ">
        <source>Cannot reach Vantor Engine: </source>
        <translation>无法连接 Vantor Engine: </translation>
    </message>
    <message id="Failed to enable ">
        <source>Failed to enable </source>
        <translation>无法启用 </translation>
    </message>
    <message id="Failed to disable ">
        <source>Failed to disable </source>
        <translation>无法停用 </translation>
    </message>
    <message id="Failed to load MCP config: ">
        <source>Failed to load MCP config: </source>
        <translation>无法加载 MCP 配置：</translation>
    </message>
    <message id="Failed to refresh MCP status: ">
        <source>Failed to refresh MCP status: </source>
        <translation>无法刷新 MCP 状态：</translation>
    </message>
    <message id="OAuth timed out — if the workspace is already connected, it should appear above">
        <source>OAuth timed out — if the workspace is already connected, it should appear above</source>
        <translation>OAuth 超时 — 如果工作区已连接，它会显示在上方</translation>
    </message>
    <message id="OAuth timed out — try again">
        <source>OAuth timed out — try again</source>
        <translation>OAuth 超时 — 请重试</translation>
    </message>
    <message id="Couldn&#x27;t load skill details">
        <source>Couldn't load skill details</source>
        <translation>无法加载技能详情</translation>
    </message>
    <message id="Install failed">
        <source>Install failed</source>
        <translation>安装失败</translation>
    </message>
    <message id="Failed to load skills: ">
        <source>Failed to load skills: </source>
        <translation>无法加载技能：</translation>
    </message>
    <message id="Couldn&#x27;t check skill usage — try again">
        <source>Couldn't check skill usage — try again</source>
        <translation>无法检查技能的使用情况 — 请重试</translation>
    </message>
    <message id="Uninstall failed: ">
        <source>Uninstall failed: </source>
        <translation>卸载失败：</translation>
    </message>
    <message id="Failed to read HEARTBEAT.md: ">
        <source>Failed to read HEARTBEAT.md: </source>
        <translation>无法读取 HEARTBEAT.md: </translation>
    </message>
    <message id="The agent&#x27;s configuration cannot be written">
        <source>The agent's configuration cannot be written</source>
        <translation>无法写入智能体的配置</translation>
    </message>
    <message id="Daemon: ">
        <source>Daemon: </source>
        <translation>引擎：</translation>
    </message>
    <message id="Window not found (%1)">
        <source>Window not found (%1)</source>
        <translation>找不到窗口 (%1)</translation>
    </message>
    <message id="Capture failed: ">
        <source>Capture failed: </source>
        <translation>截取失败：</translation>
    </message>
    <message id="Agent is busy, try again in a moment">
        <source>Agent is busy, try again in a moment</source>
        <translation>智能体正忙，请稍后再试</translation>
    </message>
    <message id="Screenshot not supported by the current engine version">
        <source>Screenshot not supported by the current engine version</source>
        <translation>当前引擎版本不支持截图</translation>
    </message>
    <message id="Screen Recording permission is required">
        <source>Screen Recording permission is required</source>
        <translation>需要屏幕录制权限</translation>
    </message>
    <message id="The previous delivery attempt failed">
        <source>The previous delivery attempt failed</source>
        <translation>上一次发送失败</translation>
    </message>
    <message id="The previous delivery attempt is still unresolved">
        <source>The previous delivery attempt is still unresolved</source>
        <translation>上一次发送尚未完成</translation>
    </message>
    <message id="Stopped after %1 s without finishing">
        <source>Stopped after %1 s without finishing</source>
        <translation>%1 秒后仍未完成，已停止</translation>
    </message>
    <message id="Browser automation clone refreshed">
        <source>Browser automation clone refreshed</source>
        <translation>浏览器自动化副本已刷新</translation>
    </message>
    <message id="Failed to install @playwright/mcp: ">
        <source>Failed to install @playwright/mcp: </source>
        <translation>无法安装 @playwright/mcp: </translation>
    </message>
    <message id="Slack authorization was cancelled">
        <source>Slack authorization was cancelled</source>
        <translation>Slack 授权已取消</translation>
    </message>
    <message id="Slack rejected the requested permissions — contact support">
        <source>Slack rejected the requested permissions — contact support</source>
        <translation>Slack 拒绝了所请求的权限 — 请联系支持</translation>
    </message>
    <message id="The selected Slack workspace is not available">
        <source>The selected Slack workspace is not available</source>
        <translation>所选的 Slack 工作区不可用</translation>
    </message>
    <message id="Slack is experiencing issues — please try again later">
        <source>Slack is experiencing issues — please try again later</source>
        <translation>Slack 出现问题 — 请稍后重试</translation>
    </message>
    <message id="Slack authorization failed — please try again">
        <source>Slack authorization failed — please try again</source>
        <translation>Slack 授权失败 — 请重试</translation>
    </message>
    <message id="Failed to save workspace connection — please try again">
        <source>Failed to save workspace connection — please try again</source>
        <translation>无法保存工作区连接 — 请重试</translation>
    </message>
    <message id="This workspace is already connected to a different account">
        <source>This workspace is already connected to a different account</source>
        <translation>此工作区已连接到其他账户</translation>
    </message>
    <message id="Slack authorization failed: ">
        <source>Slack authorization failed: </source>
        <translation>Slack 授权失败：</translation>
    </message>
    <message id="The file could not be read.">
        <source>The file could not be read.</source>
        <translation>无法读取该文件。</translation>
    </message>
    <message id="Failed to create API key">
        <source>Failed to create API key</source>
        <translation>无法创建 API 密钥</translation>
    </message>
    <message id="No available port for OAuth callback (8000-8100 all in use)">
        <source>No available port for OAuth callback (8000-8100 all in use)</source>
        <translation>没有可用于 OAuth 回调的端口 (8000-8100 均被占用)</translation>
    </message>
    <message id="Authentication timed out">
        <source>Authentication timed out</source>
        <translation>认证超时</translation>
    </message>
    <message id="Failed to build OAuth URL">
        <source>Failed to build OAuth URL</source>
        <translation>无法生成 OAuth 地址</translation>
    </message>
    <message id="Invalid endpoint URL">
        <source>Invalid endpoint URL</source>
        <translation>端点地址无效</translation>
    </message>
    <message id="No HTTP response">
        <source>No HTTP response</source>
        <translation>没有 HTTP 响应</translation>
    </message>
    <message id="This conversation cannot be branched at that message">
        <source>This conversation cannot be branched at that message</source>
        <translation>无法从该消息分支此对话</translation>
    </message>
    <message id="Side chat request failed">
        <source>Side chat request failed</source>
        <translation>侧边对话请求失败</translation>
    </message>
    <message id="&quot;%1&quot; is already connected to a different account">
        <source>"%1" is already connected to a different account</source>
        <translation>“%1”已连接到其他账户</translation>
    </message>
    <message id="Connection refused">
        <source>Connection refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message id="Host not found">
        <source>Host not found</source>
        <translation>找不到主机</translation>
    </message>
    <message id="Connection timed out">
        <source>Connection timed out</source>
        <translation>连接超时</translation>
    </message>
    <message id="Operation canceled">
        <source>Operation canceled</source>
        <translation>操作已取消</translation>
    </message>
    <message id="Invalid request header">
        <source>Invalid request header</source>
        <translation>请求头无效</translation>
    </message>
    <message id="Connection closed">
        <source>Connection closed</source>
        <translation>连接已关闭</translation>
    </message>
    <message id="The connection closed before the answer was complete">
        <source>The connection closed before the answer was complete</source>
        <translation>应答尚未完成，连接已关闭</translation>
    </message>
    <message id="Malformed answer from the engine: %1">
        <source>Malformed answer from the engine: %1</source>
        <translation>引擎的应答格式有误：%1</translation>
    </message>
    <message id="Previous page">
        <source>Previous page</source>
        <translation>上一页</translation>
    </message>
    <message id="Next page">
        <source>Next page</source>
        <translation>下一页</translation>
    </message>
    <message id="Red">
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message id="Orange">
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message id="Yellow">
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message id="Green">
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message id="Blue">
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message id="Purple">
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message id="Gray">
        <source>Gray</source>
        <translation>灰色</translation>
    </message>
    <message id="Briefcase">
        <source>Briefcase</source>
        <translation>公文包</translation>
    </message>
    <message id="House">
        <source>House</source>
        <translation>房子</translation>
    </message>
    <message id="Heart">
        <source>Heart</source>
        <translation>爱心</translation>
    </message>
    <message id="Star">
        <source>Star</source>
        <translation>星星</translation>
    </message>
    <message id="Book">
        <source>Book</source>
        <translation>书</translation>
    </message>
    <message id="Graduation Cap">
        <source>Graduation Cap</source>
        <translation>学士帽</translation>
    </message>
    <message id="Code">
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message id="Palette">
        <source>Palette</source>
        <translation>调色板</translation>
    </message>
    <message id="Camera">
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message id="Music">
        <source>Music</source>
        <translation>音乐</translation>
    </message>
    <message id="Plane">
        <source>Plane</source>
        <translation>飞机</translation>
    </message>
    <message id="Coffee">
        <source>Coffee</source>
        <translation>咖啡</translation>
    </message>
    <message id="Utensils">
        <source>Utensils</source>
        <translation>餐具</translation>
    </message>
    <message id="Dumbbell">
        <source>Dumbbell</source>
        <translation>哑铃</translation>
    </message>
    <message id="Leaf">
        <source>Leaf</source>
        <translation>叶子</translation>
    </message>
    <message id="Wallet">
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
    <message id="Gift">
        <source>Gift</source>
        <translation>礼物</translation>
    </message>
    <message id="Light Bulb">
        <source>Light Bulb</source>
        <translation>灯泡</translation>
    </message>
    <message id="Rocket">
        <source>Rocket</source>
        <translation>火箭</translation>
    </message>
    <message id="Game Controller">
        <source>Game Controller</source>
        <translation>游戏手柄</translation>
    </message>
    <message id="Globe">
        <source>Globe</source>
        <translation>地球仪</translation>
    </message>
    <message id="Chart">
        <source>Chart</source>
        <translation>图表</translation>
    </message>
    <message id="People">
        <source>People</source>
        <translation>人群</translation>
    </message>
    <message id="Flask">
        <source>Flask</source>
        <translation>烧瓶</translation>
    </message>
    <message id="Pen">
        <source>Pen</source>
        <translation>钢笔</translation>
    </message>
    <message id="Shopping Cart">
        <source>Shopping Cart</source>
        <translation>购物车</translation>
    </message>
    <message id="Trees">
        <source>Trees</source>
        <translation>树木</translation>
    </message>
    <message id="Notebook">
        <source>Notebook</source>
        <translation>笔记本</translation>
    </message>
    <message id="Target">
        <source>Target</source>
        <translation>目标</translation>
    </message>
    <message id="Agent.Preview.Empty">
        <source>Empty</source>
        <translation>空</translation>
    </message>
    <message id="Sources">
        <source>Sources</source>
        <translation>来源</translation>
    </message>
    <message id="Download">
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message id="Save…">
        <source>Save…</source>
        <translation>保存…</translation>
    </message>
    <message id="Billing.PricePerMonth">
        <source>%1/mo</source>
        <translation>%1/月</translation>
    </message>
    <message id="TaskStatus.Unreadable">
        <source>Can't be read</source>
        <translation>无法读取</translation>
    </message>
    <message id="session.unreadable.placeholder">
        <source>This conversation takes no new messages: start a new task to go on.</source>
        <translation>此对话不再接收新消息：请新建任务继续。</translation>
    </message>
    <message id="Nothing is at %1.">
        <source>Nothing is at %1.</source>
        <translation>找不到 %1。</translation>
    </message>
    <message id="Enclosing Folder">
        <source>Enclosing Folder</source>
        <translation>上级文件夹</translation>
    </message>
    <message id="A name, or a path such as ~/Documents">
        <source>A name, or a path such as ~/Documents</source>
        <translation>名称，或 ~/Documents 这样的路径</translation>
    </message>
    <message id="File or folder name">
        <source>File or folder name</source>
        <translation>文件或文件夹名称</translation>
    </message>
    <message id="Open">
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message id="Granted">
        <source>Granted</source>
        <translation>已授权</translation>
    </message>
    <message id="Reply mode">
        <source>Reply mode</source>
        <translation>回复模式</translation>
    </message>
    <message id="Project">
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message id="Saved. Connecting to %1…">
        <source>Saved. Connecting to %1…</source>
        <translation>已保存。正在连接 %1…</translation>
    </message>
    <message id="Saved. Connecting to %n servers…" numerus="yes">
        <source>Saved. Connecting to %n servers…</source>
        <translation>
            <numerusform>已保存。正在连接 %n 个服务器…</numerusform>
        </translation>
    </message>
    <message id="Saved and applied">
        <source>Saved and applied</source>
        <translation>已保存并应用</translation>
    </message>
    <message id="Meetings.Unavailable.SentenceJoin">
        <source>%1 %2</source>
        <extracomment>Two sentences of one paragraph, the second after the first.</extracomment>
        <translation>%1%2</translation>
    </message>
    <message id="Agents.Filter">
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message id="Browser source profile set to automatic detection">
        <source>Browser source profile set to automatic detection</source>
        <translation>浏览器源配置文件已设为自动检测</translation>
    </message>
    <message id="Browser source profile updated">
        <source>Browser source profile updated</source>
        <translation>浏览器源配置文件已更新</translation>
    </message>
    <message id="Stopped: the run was cancelled">
        <source>Stopped: the run was cancelled</source>
        <translation>已停止：运行已取消</translation>
    </message>
    <message id="Checking environment...">
        <source>Checking environment...</source>
        <translation>正在检查环境...</translation>
    </message>
    <message id="Installing Node.js via Homebrew...">
        <source>Installing Node.js via Homebrew...</source>
        <translation>正在通过 Homebrew 安装 Node.js...</translation>
    </message>
    <message id="Node.js is required. Install it from %1 and try again.">
        <source>Node.js is required. Install it from %1 and try again.</source>
        <translation>需要 Node.js。请从 %1 安装后重试。</translation>
    </message>
    <message id="Installing Playwright MCP...">
        <source>Installing Playwright MCP...</source>
        <translation>正在安装 Playwright MCP...</translation>
    </message>
    <message id="npm not found. Install Node.js and try again.">
        <source>npm not found. Install Node.js and try again.</source>
        <translation>未找到 npm。请安装 Node.js 后重试。</translation>
    </message>
    <message id="playwright-mcp installed but not found.">
        <source>playwright-mcp installed but not found.</source>
        <translation>已安装 playwright-mcp，但找不到它。</translation>
    </message>
    <message id="Configuring Playwright MCP...">
        <source>Configuring Playwright MCP...</source>
        <translation>正在配置 Playwright MCP...</translation>
    </message>
    <message id="Playwright MCP server failed to start. Check that Node.js and @playwright/mcp are installed correctly.">
        <source>Playwright MCP server failed to start. Check that Node.js and @playwright/mcp are installed correctly.</source>
        <translation>Playwright MCP 服务器未能启动。请检查 Node.js 和 @playwright/mcp 是否已正确安装。</translation>
    </message>
    <message id="Connecting to Chrome...">
        <source>Connecting to Chrome...</source>
        <translation>正在连接 Chrome...</translation>
    </message>
    <message id="Playwright MCP server failed to start.">
        <source>Playwright MCP server failed to start.</source>
        <translation>Playwright MCP 服务器未能启动。</translation>
    </message>
    <message id="Playwright MCP did not connect. Check that Chrome is installed and try again.">
        <source>Playwright MCP did not connect. Check that Chrome is installed and try again.</source>
        <translation>Playwright MCP 未能连接。请检查是否已安装 Chrome，然后重试。</translation>
    </message>
    <message id="Login failed: ">
        <source>Login failed: </source>
        <translation>登录失败：</translation>
    </message>
    <message id="OAuth state mismatch">
        <source>OAuth state mismatch</source>
        <translation>OAuth 状态不匹配</translation>
    </message>
    <message id="Google login denied: ">
        <source>Google login denied: </source>
        <translation>Google 登录被拒绝：</translation>
    </message>
    <message id="Missing authorization code">
        <source>Missing authorization code</source>
        <translation>缺少授权码</translation>
    </message>
    <message id="Login failed (HTTP %1)">
        <source>Login failed (HTTP %1)</source>
        <translation>登录失败 (HTTP %1)</translation>
    </message>
    <message id="Engine did not stop after config update">
        <source>Engine did not stop after config update</source>
        <translation>配置更新后引擎未停止</translation>
    </message>
    <message id="Engine not responding">
        <source>Engine not responding</source>
        <translation>引擎没有响应</translation>
    </message>
    <message id="Failed to start: ">
        <source>Failed to start: </source>
        <translation>启动失败：</translation>
    </message>
    <message id="Engine crashed %1 times, stopped restarting">
        <source>Engine crashed %1 times, stopped restarting</source>
        <translation>引擎已崩溃 %1 次，已停止重启</translation>
    </message>
    <message id="FREE">
        <source>FREE</source>
        <translation>免费</translation>
    </message>
    <message id="session.unreadable.notice">
        <source>This conversation's file can't be read, so it is left as it is and takes no new messages. Your other tasks are not affected. Start a new task to go on; what you typed here is kept.</source>
        <translation>无法读取此对话的文件，因此文件保持原样，此对话不再接收新消息。你的其他任务不受影响。请新建任务继续；你在这里输入的内容会保留。</translation>
    </message>
    <message id="Schedules.CreateFailed">
        <source>Couldn't create the schedule: %1</source>
        <translation>无法创建计划任务：%1</translation>
    </message>
    <message id="Schedules.UpdateFailed">
        <source>Couldn't save the schedule: %1</source>
        <translation>无法保存计划任务：%1</translation>
    </message>
    <message id="Schedules.PauseFailed">
        <source>Couldn't pause the schedule: %1</source>
        <translation>无法暂停计划任务：%1</translation>
    </message>
    <message id="Schedules.ResumeFailed">
        <source>Couldn't resume the schedule: %1</source>
        <translation>无法恢复计划任务：%1</translation>
    </message>
    <message id="Schedules.DeleteFailed">
        <source>Couldn't delete the schedule: %1</source>
        <translation>无法删除计划任务：%1</translation>
    </message>
    <message id="Your credit purchase page is ready.">
        <source>Your credit purchase page is ready.</source>
        <translation>Credits 购买页面已准备好。</translation>
    </message>
    <message id="Your subscription page is ready.">
        <source>Your subscription page is ready.</source>
        <translation>订阅管理页面已准备好。</translation>
    </message>
    <message id="Your checkout page is ready.">
        <source>Your checkout page is ready.</source>
        <translation>付款页面已准备好。</translation>
    </message>
    <message id="Your credit purchase page is ready in Plans &amp; Billing.">
        <source>Your credit purchase page is ready in Plans &amp; Billing.</source>
        <translation>Credits 购买页面已准备好，可在“套餐与账单”中打开。</translation>
    </message>
    <message id="Your subscription page is ready in Plans &amp; Billing.">
        <source>Your subscription page is ready in Plans &amp; Billing.</source>
        <translation>订阅管理页面已准备好，可在“套餐与账单”中打开。</translation>
    </message>
    <message id="Your checkout page is ready in Plans &amp; Billing.">
        <source>Your checkout page is ready in Plans &amp; Billing.</source>
        <translation>付款页面已准备好，可在“套餐与账单”中打开。</translation>
    </message>
    <message id="The %1 sign-in page was not opened because you had left Connectors.">
        <source>The %1 sign-in page was not opened because you had left Connectors.</source>
        <translation>由于你已离开“连接器”，%1 的登录页面没有打开。</translation>
    </message>
    <message id="Projects.SavedNotice">
        <source>Saved “%1”</source>
        <translation>已保存“%1”</translation>
    </message>
    <message id="Projects.CreatedNotice">
        <source>Created “%1”</source>
        <translation>已创建“%1”</translation>
    </message>
    <message id="Sessions.DeletedNotice">
        <source>Deleted “%1”</source>
        <translation>已删除“%1”</translation>
    </message>
    <message id="Sessions.RenamedNotice">
        <source>Renamed to “%1”</source>
        <translation>已重命名为“%1”</translation>
    </message>
    <message id="Skills.Store.InstalledNotice">
        <source>Installed “%1”</source>
        <translation>已安装“%1”</translation>
    </message>
    <message id="The engine couldn&#x27;t take this message: %1">
        <source>The engine couldn't take this message: %1</source>
        <translation>引擎无法接收这条消息：%1</translation>
    </message>
    <message id="Avatar.Color.Indigo">
        <source>Indigo</source>
        <translation>靛蓝</translation>
    </message>
    <message id="Avatar.Color.Blue">
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message id="Avatar.Color.Cyan">
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message id="Avatar.Color.Teal">
        <source>Teal</source>
        <translation>蓝绿色</translation>
    </message>
    <message id="Avatar.Color.Green">
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message id="Avatar.Color.Olive">
        <source>Olive</source>
        <translation>橄榄绿</translation>
    </message>
    <message id="Avatar.Color.Amber">
        <source>Amber</source>
        <translation>琥珀色</translation>
    </message>
    <message id="Avatar.Color.Orange">
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message id="Avatar.Color.Red">
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message id="Avatar.Color.Purple">
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message id="Avatar.Color.Violet">
        <source>Violet</source>
        <translation>紫罗兰色</translation>
    </message>
    <message id="Avatar.Color.Slate">
        <source>Slate</source>
        <translation>石板灰</translation>
    </message>
    <message id="computerUse.decision.waits">
        <source>A decision waits for you.</source>
        <translation>有一项操作在等待你的决定。</translation>
    </message>
    <message id="computerUse.decision.show">
        <source>Show Confirmation</source>
        <translation>显示确认</translation>
    </message>
    <message id="computerUse.decision.islandTitle">
        <source>Confirm consequential action in %1</source>
        <translation>确认在 %1 中的重要操作</translation>
    </message>
    <message id="island.decision.outOfSight">
        <source>Its window is out of sight. Vantor waits until you decide.</source>
        <translation>确认窗口已不在视野中。Vantor 会一直等待你的决定。</translation>
    </message>
    <message id="Transcript.A11y.MessageActions">
        <source>%1, %2: %3</source>
        <translation>%1，%2：%3</translation>
    </message>
    <message id="A11y.Dialog.ChooseFolder">
        <source>Choose Folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message id="A11y.Dialog.ChooseFile">
        <source>Choose File</source>
        <translation>选择文件</translation>
    </message>
    <message id="Your credit purchase page could not be opened: %1">
        <source>Your credit purchase page could not be opened: %1</source>
        <translation>无法打开 Credits 购买页面：%1</translation>
    </message>
    <message id="Your subscription page could not be opened: %1">
        <source>Your subscription page could not be opened: %1</source>
        <translation>无法打开订阅管理页面：%1</translation>
    </message>
    <message id="Your plan change did not go through: %1">
        <source>Your plan change did not go through: %1</source>
        <translation>未能更改套餐：%1</translation>
    </message>
    <message id="The engine couldn&#x27;t take this message.">
        <source>The engine couldn't take this message.</source>
        <translation>引擎无法接收这条消息。</translation>
    </message>
    <message id="Failed to load connectors: ">
        <source>Failed to load connectors: </source>
        <translation>无法加载连接器：</translation>
    </message>
    <message id="AgentEditor.Save.Failed">
        <source>Couldn't save the agent: %1</source>
        <translation>无法保存智能体：%1</translation>
    </message>
    <message id="AgentRow.ChatWith">
        <source>Chat with %1</source>
        <translation>与 %1 聊天</translation>
    </message>
    <message id="Projects.Editor.RefusedAfterLeaving">
        <source>Changes to “%1” were not saved: %2. They wait for you in Projects.</source>
        <translation>对“%1”的更改未保存：%2。更改内容保留在“项目”中。</translation>
    </message>
    <message id="Projects.Editor.CreateRefusedAfterLeaving">
        <source>The project “%1” was not made: %2</source>
        <translation>项目“%1”未创建：%2</translation>
    </message>
    <message id="Agent.Create.Failed">
        <source>Couldn't create the agent: %1</source>
        <translation>无法创建智能体：%1</translation>
    </message>
    <message id="Sessions.Untitled">
        <source>Untitled task</source>
        <translation>未命名任务</translation>
    </message>
    <message id="Clean">
        <source>Clean</source>
        <translation>安全</translation>
    </message>
    <message id="No Findings">
        <source>No Findings</source>
        <translation>未发现问题</translation>
    </message>
    <message id="Pending">
        <source>Pending</source>
        <translation>检测中</translation>
    </message>
    <message id="Suspicious">
        <source>Suspicious</source>
        <translation>可疑</translation>
    </message>
    <message id="Malicious">
        <source>Malicious</source>
        <translation>恶意</translation>
    </message>
    <message id="Island.WindowTitle">
        <source>Vantor Island</source>
        <translation>Vantor 灵动岛</translation>
    </message>
    <message id="Composer.Limit.Full">
        <source>This message is full (a message holds at most %1 characters): what you added was not kept.</source>
        <translation>此消息已满（每条消息最多 %1 个字符）：您添加的内容未保留。</translation>
    </message>
    <message id="Composer.Limit.PartKept">
        <source>A message holds at most %1 characters: the first %2 of the %3 you added were kept, and the last %4 were left out.</source>
        <translation>每条消息最多 %1 个字符：您添加的 %3 个字符中，保留了前 %2 个，后 %4 个未加入。</translation>
    </message>
    <message id="settings.unsaved.diskFull">
        <source>the disk is full</source>
        <translation>磁盘已满</translation>
    </message>
    <message id="settings.unsaved.readOnlyDisk">
        <source>the disk is read-only</source>
        <translation>磁盘为只读</translation>
    </message>
    <message id="settings.unsaved.folderLocked">
        <source>the settings folder cannot be written to</source>
        <translation>无法写入设置文件夹</translation>
    </message>
    <message id="settings.unsaved.message">
        <source>Settings couldn't be saved: %1. Your changes stay until you quit, and saving is tried again with your next change.</source>
        <translation>无法保存设置：%1。更改在退出前仍然有效，下次更改时会再次尝试保存。</translation>
    </message>
    <message id="shortcutRecorder.accessibleName">
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
    <message id="Voice call shortcut:">
        <source>Voice call shortcut:</source>
        <translation>语音通话快捷键：</translation>
    </message>
    <message id="Couldn&#x27;t save the server: %1">
        <source>Couldn't save the server: %1</source>
        <translation>无法保存服务器：%1</translation>
    </message>
    <message id="Composer.Limit.OverRefused">
        <source>A message holds at most %1 characters: this one has %2, so what you added was not kept. Shorten it by %3 to send it.</source>
        <translation>每条消息最多 %1 个字符：此消息有 %2 个字符，因此您添加的内容未保留。请删减 %3 个字符后再发送。</translation>
    </message>
    <message id="Composer.Limit.Over">
        <source>A message holds at most %1 characters: this one has %2. Shorten it by %3 to send it.</source>
        <translation>每条消息最多 %1 个字符：此消息有 %2 个字符。请删减 %3 个字符后再发送。</translation>
    </message>
    <message id="Composer.Drafts.LetGo.Named">
        <source>Drafts are kept for at most %1 conversations: the draft of “%2”, the one written to longest ago, was let go.</source>
        <translation>最多只保留 %1 个对话的草稿：最早写下的“%2”的草稿已被舍弃。</translation>
    </message>
    <message id="Composer.Drafts.LetGo">
        <source>Drafts are kept for at most %1 conversations: the one written to longest ago was let go.</source>
        <translation>最多只保留 %1 个对话的草稿：最早写下的草稿已被舍弃。</translation>
    </message>
    <message id="shortcutRecorder.needsModifier">
        <source>A shortcut needs Ctrl, Alt or Super: press the key with one of them, or Escape to stop.</source>
        <translation>快捷键需要包含 Ctrl、Alt 或 Super：请与其中之一一起按下按键，或按 Esc 停止。</translation>
    </message>
    <message id="shortcutRecorder.unusableKey">
        <source>This key cannot be part of a shortcut: press another, or Escape to stop.</source>
        <translation>此按键不能用于快捷键：请按其他按键，或按 Esc 停止。</translation>
    </message>
    <message id="shortcutRecorder.heldElsewhere">
        <source>Another application already uses %1, so this shortcut does nothing: record another.</source>
        <translation>%1 已被其他应用程序占用，此快捷键不起作用。请录制其他快捷键。</translation>
    </message>
    <message id="shortcutRecorder.noKey">
        <source>This keyboard has no key for %1, so this shortcut does nothing: record another.</source>
        <translation>此键盘上没有 %1 的按键，此快捷键不起作用。请录制其他快捷键。</translation>
    </message>
</context>
</TS>
