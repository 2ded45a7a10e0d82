<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name></name>
    <message id="Welcome to Vantor">
        <source>Welcome to Vantor</source>
        <translation>Vantor へようこそ</translation>
    </message>
    <message id="Starting engine…">
        <source>Starting engine…</source>
        <translation>エンジンを起動中…</translation>
    </message>
    <message id="App.Placeholder.EngineRunning">
        <source>Engine running on port %1</source>
        <translation>エンジンはポート %1 で動作中</translation>
    </message>
    <message id="App.Placeholder.EngineUnreachable">
        <source>Engine not reachable on port %1</source>
        <translation>ポート %1 のエンジンに接続できません</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Header">
        <source>Default working folder</source>
        <translation>デフォルトの作業フォルダ</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Footer">
        <source>New tasks start in this folder unless an agent sets its own.</source>
        <translation>エージェントが独自に設定しない限り、新しいタスクはこのフォルダで開始します。</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Empty">
        <source>No folder set</source>
        <translation>フォルダが設定されていません</translation>
    </message>
    <message id="Copy error">
        <source>Copy error</source>
        <translation>エラーをコピー</translation>
    </message>
    <message id="Errors.Action.Retry">
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message id="Errors.Action.SignInAgain">
        <source>Sign in again</source>
        <translation>再ログイン</translation>
    </message>
    <message id="Errors.Action.ViewPlans">
        <source>View plans</source>
        <translation>プランを見る</translation>
    </message>
    <message id="Errors.Action.BuyCredits">
        <source>Buy credits</source>
        <translation>クレジット購入</translation>
    </message>
    <message id="Errors.Action.OpenSystemSettings">
        <source>Open system settings</source>
        <translation>システム設定を開く</translation>
    </message>
    <message id="Errors.Action.RestartApp">
        <source>Restart app</source>
        <translation>アプリを再起動</translation>
    </message>
    <message id="Errors.Action.SelectFolder">
        <source>Choose folder</source>
        <translation>フォルダを選択</translation>
    </message>
    <message id="Errors.Action.ShowDetails">
        <source>Show details</source>
        <translation>詳細を表示</translation>
    </message>
    <message id="Copy">
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message id="Copied">
        <source>Copied</source>
        <translation>コピーしました</translation>
    </message>
    <message id="Stopped">
        <source>Stopped</source>
        <translation>停止しました</translation>
    </message>
    <message id="Interrupted">
        <source>Interrupted</source>
        <translation>中断されました</translation>
    </message>
    <message id="Allowed once">
        <source>Allowed once</source>
        <translation>今回のみ許可しました</translation>
    </message>
    <message id="Always allowed">
        <source>Always allowed</source>
        <translation>常に許可しました</translation>
    </message>
    <message id="Denied">
        <source>Denied</source>
        <translation>拒否しました</translation>
    </message>
    <message id="chat.tool.input">
        <source>Input</source>
        <translation>入力</translation>
    </message>
    <message id="chat.tool.output">
        <source>Output</source>
        <translation>出力</translation>
    </message>
    <message id="1 step">
        <source>1 step</source>
        <translation>1 ステップ</translation>
    </message>
    <message id="%d steps">
        <source>%d steps</source>
        <translation>%d ステップ</translation>
    </message>
    <message id="1 Source">
        <source>1 Source</source>
        <translation>1 件のソース</translation>
    </message>
    <message id="%lld Sources">
        <source>%lld Sources</source>
        <translation>%lld 件のソース</translation>
    </message>
    <message id="Shell.Menu.File">
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message id="Shell.Menu.Window">
        <source>Window</source>
        <translation>ウインドウ</translation>
    </message>
    <message id="Shell.Menu.Quit">
        <source>Quit Vantor Dadeziz</source>
        <translation>Vantor Dadeziz を終了</translation>
    </message>
    <message id="New Task">
        <source>New Task</source>
        <translation>新規タスク</translation>
    </message>
    <message id="Command Palette">
        <source>Command Palette</source>
        <translation>コマンドパレット</translation>
    </message>
    <message id="Settings…">
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message id="Check for Updates…">
        <source>Check for Updates…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message id="Tasks">
        <source>Tasks</source>
        <translation>タスク</translation>
    </message>
    <message id="MenuBar.EngineConnected">
        <source>Engine connected</source>
        <translation>エンジンに接続済み</translation>
    </message>
    <message id="MenuBar.EngineNotConnected">
        <source>Engine not connected</source>
        <translation>エンジンに接続されていません</translation>
    </message>
    <message id="MenuBar.Version">
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message id="island.row.failed">
        <source>This task didn&apos;t finish.</source>
        <translation>このタスクは完了しませんでした。</translation>
    </message>
    <message id="Email login is not available on this system.">
        <source>Email login is not available on this system.</source>
        <translation>このシステムではメールでのログインを利用できません。</translation>
    </message>
    <message id="Failed to terminate residual Vantor Engine process (PID %1) after SIGTERM + SIGKILL. Please restart this computer.">
        <source>Failed to terminate residual Vantor Engine process (PID %1) after SIGTERM + SIGKILL. Please restart this computer.</source>
        <translation>残っている Vantor Engine のプロセス (PID %1) を SIGTERM と SIGKILL で終了できませんでした。このコンピュータを再起動してください。</translation>
    </message>
    <message id="Memory engine installer is unavailable.">
        <source>Memory engine installer is unavailable.</source>
        <translation>メモリエンジンのインストーラを利用できません。</translation>
    </message>
    <message id="agentError.network_interrupted">
        <source>The connection to the engine was interrupted before the reply finished.</source>
        <translation>返信が終わる前にエンジンとの接続が途切れました。</translation>
    </message>
    <message id="Vantor task">
        <source>Vantor task</source>
        <translation>Vantor タスク</translation>
    </message>
    <message id="Default">
        <source>Default</source>
        <translation>デフォルト</translation>
    </message>
    <message id="Sidebar.Time.Today">
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message id="Sidebar.Time.Yesterday">
        <source>Yesterday</source>
        <translation>昨日</translation>
    </message>
    <message id="Sidebar.Time.Previous7Days">
        <source>Previous 7 Days</source>
        <translation>過去7日間</translation>
    </message>
    <message id="Sidebar.Time.Previous30Days">
        <source>Previous 30 Days</source>
        <translation>過去30日間</translation>
    </message>
    <message id="Sidebar.Time.Older">
        <source>Older</source>
        <translation>それ以前</translation>
    </message>
    <message id="Sidebar.ProjectEntity.NoProject">
        <source>No project</source>
        <translation>プロジェクトなし</translation>
    </message>
    <message id="Sidebar.DefaultAgentTag">
        <source>Default</source>
        <translation>デフォルト</translation>
    </message>
    <message id="Could not load sessions">
        <source>Could not load sessions</source>
        <translation>セッションを読み込めませんでした</translation>
    </message>
    <message id="Sidebar.Project.Unlinked">
        <source>No folder</source>
        <translation>フォルダなし</translation>
    </message>
    <message id="Conversation.Error.TooManyReplies">
        <source>Too many annotations — the limit is 100 per message.</source>
        <translation>注釈が多すぎます。1 件のメッセージにつき 100 件までです。</translation>
    </message>
    <message id="Conversation.Error.QuoteTooLong">
        <source>A selected passage is too long (max 8,000 characters).</source>
        <translation>選択した箇所が長すぎます（最大 8,000 文字）。</translation>
    </message>
    <message id="Conversation.Error.CommentTooLong">
        <source>A reply is too long (max 2,000 characters).</source>
        <translation>返信が長すぎます（最大 2,000 文字）。</translation>
    </message>
    <message id="Conversation.Error.MalformedReplies">
        <source>The annotations could not be read. Re-select the text and try again.</source>
        <translation>注釈を読み取れませんでした。テキストを選択し直して、もう一度お試しください。</translation>
    </message>
    <message id="Conversation.Error.AgentNotFound">
        <source>That agent no longer exists.</source>
        <translation>そのエージェントはもう存在しません。</translation>
    </message>
    <message id="notification.question.body">
        <source>An agent has a question for you.</source>
        <translation>エージェントから質問があります。</translation>
    </message>
    <message id="Maximum %lld images per message">
        <source>Maximum %1 images per message</source>
        <translation>1 件のメッセージに添付できる画像は %1 枚までです</translation>
    </message>
    <message id="Maximum %lld attachments per message">
        <source>Maximum %1 attachments per message</source>
        <translation>1 件のメッセージに添付できるのは %1 件までです</translation>
    </message>
    <message id="Image too large: %@. Max %lld MB for inline paste.">
        <source>Image too large: %1. Max %2 MB for inline paste.</source>
        <translation>画像が大きすぎます: %1。貼り付けられるのは %2 MB までです。</translation>
    </message>
    <message id="%@ too large: %@. Max %lld MB for .%@ files.">
        <source>%1 too large: %2. Max %3 MB for .%4 files.</source>
        <translation>%1が大きすぎます: %2。.%4 ファイルは %3 MB までです。</translation>
    </message>
    <message id="Total attachments too large (max %lld MB)">
        <source>Total attachments too large (max %1 MB)</source>
        <translation>添付ファイルの合計サイズが大きすぎます（最大 %1 MB）</translation>
    </message>
    <message id="Cannot read file">
        <source>Cannot read file</source>
        <translation>ファイルを読み込めません</translation>
    </message>
    <message id="Dropped %lld attachment(s) — message cap reached">
        <source>Dropped %1 attachment(s) — message cap reached</source>
        <translation>上限に達したため、添付ファイル %1 件を外しました</translation>
    </message>
    <message id="Image">
        <source>Image</source>
        <translation>画像</translation>
    </message>
    <message id="Document">
        <source>Document</source>
        <translation>ドキュメント</translation>
    </message>
    <message id="File">
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message id="Folder">
        <source>Folder</source>
        <translation>フォルダ</translation>
    </message>
    <message id="What can I help you with today?">
        <source>What can I help you with today?</source>
        <translation>今日はどんなお手伝いをしましょうか？</translation>
    </message>
    <message id="Describe this image">
        <source>Describe this image</source>
        <translation>この画像を説明してください</translation>
    </message>
    <message id="Analyze this file">
        <source>Analyze this file</source>
        <translation>このファイルを分析してください</translation>
    </message>
    <message id="Attach file">
        <source>Attach file</source>
        <translation>ファイルを添付</translation>
    </message>
    <message id="Composer.FileChooser.FileUnavailable">
        <source>The file chooser could not open</source>
        <translation>ファイル選択ダイアログを開けませんでした</translation>
    </message>
    <message id="Composer.FileChooser.FolderUnavailable">
        <source>The folder chooser could not open</source>
        <translation>フォルダ選択ダイアログを開けませんでした</translation>
    </message>
    <message id="Composer.FileChooser.UnavailableDetail">
        <source>Drag files or a folder onto the composer instead.</source>
        <translation>代わりにファイルやフォルダを入力欄にドラッグしてください。</translation>
    </message>
    <message id="Stop agent">
        <source>Stop agent</source>
        <translation>エージェントを停止</translation>
    </message>
    <message id="Stopping…">
        <source>Stopping…</source>
        <translation>停止中…</translation>
    </message>
    <message id="Needs a PulseAudio or PipeWire sound server.">
        <source>Needs a PulseAudio or PipeWire sound server.</source>
        <translation>PulseAudio または PipeWire のサウンドサーバーが必要です。</translation>
    </message>
    <message id="Needs a 64-bit x86 or ARM processor.">
        <source>Needs a 64-bit x86 or ARM processor.</source>
        <translation>64 ビットの x86 または ARM プロセッサが必要です。</translation>
    </message>
    <message id="Engine not found">
        <source>Engine not found</source>
        <translation>エンジンが見つかりません</translation>
    </message>
    <message id="Update Vantor Dadeziz to reinstall the engine">
        <source>Update Vantor Dadeziz to reinstall the engine</source>
        <translation>Vantor Dadeziz を更新してエンジンを再インストールしてください</translation>
    </message>
    <message id="Retry">
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message id="App.EngineStatus.SearchedPlaces">
        <source>Looked for the engine in:</source>
        <translation>エンジンを探した場所:</translation>
    </message>
    <message id="App.EngineStatus.PortOtherUser">
        <source>Port %1 is in use by another user's program</source>
        <translation>ポート %1 は別のユーザーのプログラムが使用中です</translation>
    </message>
    <message id="App.EngineStatus.PortOtherProgram">
        <source>Port %1 is in use by another program</source>
        <translation>ポート %1 は別のプログラムが使用中です</translation>
    </message>
    <message id="App.EngineStatus.PortProgram">
        <source>Port %1 is in use by %2</source>
        <translation>ポート %1 は %2 が使用中です</translation>
    </message>
    <message id="App.EngineStatus.PortHeldDetail">
        <source>The engine cannot start while another program holds its port. Quit that program or set VANTOR_ENGINE_PORT to another port; Vantor Dadeziz checks again every few seconds.</source>
        <translation>別のプログラムがポートを使用している間はエンジンを起動できません。そのプログラムを終了するか、VANTOR_ENGINE_PORT で別のポートを指定してください。Vantor Dadeziz は数秒ごとに再確認します。</translation>
    </message>
    <message id="App.EngineStatus.ExitedAtStart">
        <source>The engine stopped right after it started</source>
        <translation>エンジンは起動直後に終了しました</translation>
    </message>
    <message id="App.EngineStatus.ExitStatus">
        <source>It exited with status %1.</source>
        <translation>終了ステータスは %1 でした。</translation>
    </message>
    <message id="App.EngineStatus.Crashed">
        <source>It was ended by a signal.</source>
        <translation>シグナルにより終了しました。</translation>
    </message>
    <message id="App.EngineStatus.NotResponding">
        <source>The engine started but did not answer.</source>
        <translation>エンジンは起動しましたが応答しませんでした。</translation>
    </message>
    <message id="App.EngineStatus.RestartLimit">
        <source>Retry starts it again.</source>
        <translation>再試行するともう一度起動します。</translation>
    </message>
    <message id="App.EngineStatus.Details">
        <source>Details</source>
        <translation>詳細</translation>
    </message>
    <message id="App.EngineStatus.Restarting">
        <source>Trying again (%1 of %2)…</source>
        <translation>再試行しています（%1 / %2）…</translation>
    </message>
    <message id="App.EngineStatus.WillRestart">
        <source>Trying again shortly (%1 of %2 tries made).</source>
        <translation>まもなく再試行します（%2 回中 %1 回試行済み）。</translation>
    </message>
    <message id="MenuBar.OpenApp">
        <source>Open Vantor Dadeziz</source>
        <translation>Vantor Dadeziz を開く</translation>
    </message>
    <message id="MenuBar.Quit">
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message id="Engine.Lookup.SearchPath">
        <source>orlo on the PATH</source>
        <translation>PATH 上の orlo</translation>
    </message>
    <message id="Cloud agent">
        <source>Cloud agent</source>
        <translation>クラウドエージェント</translation>
    </message>
    <message id="Running command">
        <source>Running command</source>
        <translation>コマンドを実行中</translation>
    </message>
    <message id="Running skill">
        <source>Running skill</source>
        <translation>スキルを実行中</translation>
    </message>
    <message id="Thinking">
        <source>Thinking</source>
        <translation>考え中</translation>
    </message>
    <message id="Waiting">
        <source>Waiting</source>
        <translation>待機中</translation>
    </message>
    <message id="Reading file">
        <source>Reading file</source>
        <translation>ファイルを読み込み中</translation>
    </message>
    <message id="Writing file">
        <source>Writing file</source>
        <translation>ファイルを書き込み中</translation>
    </message>
    <message id="Editing file">
        <source>Editing file</source>
        <translation>ファイルを編集中</translation>
    </message>
    <message id="Finding files">
        <source>Finding files</source>
        <translation>ファイルを検索中</translation>
    </message>
    <message id="Searching code">
        <source>Searching code</source>
        <translation>コードを検索中</translation>
    </message>
    <message id="Listing directory">
        <source>Listing directory</source>
        <translation>フォルダの内容を一覧中</translation>
    </message>
    <message id="Browsing">
        <source>Browsing</source>
        <translation>ブラウズ中</translation>
    </message>
    <message id="Fetching URL">
        <source>Fetching URL</source>
        <translation>URL を取得中</translation>
    </message>
    <message id="Searching web">
        <source>Searching web</source>
        <translation>ウェブを検索中</translation>
    </message>
    <message id="Fetching page">
        <source>Fetching page</source>
        <translation>ページを取得中</translation>
    </message>
    <message id="Crawling site">
        <source>Crawling site</source>
        <translation>サイトをクロール中</translation>
    </message>
    <message id="Taking screenshot">
        <source>Taking screenshot</source>
        <translation>スクリーンショットを撮影中</translation>
    </message>
    <message id="Controlling computer">
        <source>Controlling computer</source>
        <translation>コンピュータを操作中</translation>
    </message>
    <message id="Running script">
        <source>Running script</source>
        <translation>スクリプトを実行中</translation>
    </message>
    <message id="Reading UI">
        <source>Reading UI</source>
        <translation>UI を読み取り中</translation>
    </message>
    <message id="Accessing clipboard">
        <source>Accessing clipboard</source>
        <translation>クリップボードにアクセス中</translation>
    </message>
    <message id="Sending notification">
        <source>Sending notification</source>
        <translation>通知を送信中</translation>
    </message>
    <message id="Managing process">
        <source>Managing process</source>
        <translation>プロセスを管理中</translation>
    </message>
    <message id="Terminal action">
        <source>Terminal action</source>
        <translation>ターミナル操作</translation>
    </message>
    <message id="Reading system info">
        <source>Reading system info</source>
        <translation>システム情報を読み取り中</translation>
    </message>
    <message id="Processing image">
        <source>Processing image</source>
        <translation>画像を処理中</translation>
    </message>
    <message id="Updating memory">
        <source>Updating memory</source>
        <translation>メモリを更新中</translation>
    </message>
    <message id="Searching sessions">
        <source>Searching sessions</source>
        <translation>セッションを検索中</translation>
    </message>
    <message id="Loading tools…">
        <source>Loading tools…</source>
        <translation>ツールを読み込み中…</translation>
    </message>
    <message id="Creating schedule">
        <source>Creating schedule</source>
        <translation>スケジュールを作成中</translation>
    </message>
    <message id="Listing schedules">
        <source>Listing schedules</source>
        <translation>スケジュールを一覧中</translation>
    </message>
    <message id="Updating schedule">
        <source>Updating schedule</source>
        <translation>スケジュールを更新中</translation>
    </message>
    <message id="Removing schedule">
        <source>Removing schedule</source>
        <translation>スケジュールを削除中</translation>
    </message>
    <message id="Generating image">
        <source>Generating image</source>
        <translation>画像を生成中</translation>
    </message>
    <message id="Editing image">
        <source>Editing image</source>
        <translation>画像を編集中</translation>
    </message>
    <message id="Publishing file">
        <source>Publishing file</source>
        <translation>ファイルを公開中</translation>
    </message>
    <message id="Waiting for your choice">
        <source>Waiting for your choice</source>
        <translation>選択を待っています</translation>
    </message>
    <message id="Question answered">
        <source>Question answered</source>
        <translation>質問に回答済み</translation>
    </message>
    <message id="Question unavailable">
        <source>Question unavailable</source>
        <translation>質問は利用できません</translation>
    </message>
    <message id="This tool always requires fresh approval (paid or permanent public output) and cannot be saved as Always Allow.">
        <source>This tool always requires fresh approval (paid or permanent public output) and cannot be saved as Always Allow.</source>
        <translation>このツールは毎回新たな承認が必要です（有料、または恒久的に公開される出力）。「常に許可」として保存できません。</translation>
    </message>
    <message id="This view can&apos;t be shown">
        <source>This view can&apos;t be shown</source>
        <translation>この表示を開けません</translation>
    </message>
    <message id="The application&apos;s web component could not be loaded. Reinstalling the application may fix it.">
        <source>The application&apos;s web component could not be loaded. Reinstalling the application may fix it.</source>
        <translation>アプリケーションの Web コンポーネントを読み込めませんでした。アプリケーションを再インストールすると直る場合があります。</translation>
    </message>
    <message id="Response sent">
        <source>Response sent</source>
        <translation>回答を送信しました</translation>
    </message>
    <message id="View command">
        <source>View command</source>
        <translation>コマンドを表示</translation>
    </message>
    <message id="View details">
        <source>View details</source>
        <translation>詳細を表示</translation>
    </message>
    <message id="Confirm choice">
        <source>Confirm choice</source>
        <translation>選択を確定</translation>
    </message>
    <message id="Other…">
        <source>Other…</source>
        <translation>その他…</translation>
    </message>
    <message id="Type your answer">
        <source>Type your answer</source>
        <translation>回答を入力</translation>
    </message>
    <message id="Recommended">
        <source>Recommended</source>
        <translation>おすすめ</translation>
    </message>
    <message id="Selected">
        <source>Selected</source>
        <translation>選択済み</translation>
    </message>
    <message id="Preview">
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message id="Resources.Category.Image">
        <source>Image</source>
        <translation>画像</translation>
    </message>
    <message id="Resources.Category.Document">
        <source>Document</source>
        <translation>ドキュメント</translation>
    </message>
    <message id="Resources.Category.Slides">
        <source>Slides</source>
        <translation>スライド</translation>
    </message>
    <message id="Resources.Category.Spreadsheet">
        <source>Spreadsheet</source>
        <translation>スプレッドシート</translation>
    </message>
    <message id="Resources.Category.Web">
        <source>Web page</source>
        <translation>ウェブページ</translation>
    </message>
    <message id="Resources.Category.Link">
        <source>Link</source>
        <translation>リンク</translation>
    </message>
    <message id="Resources.Category.File">
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message id="Conversation.Reply.Count" numerus="yes">
        <source>%n annotations</source>
        <translation>
            <numerusform>%n 件の注釈</numerusform>
        </translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Validation.TermTooLong">
        <source>A term can be at most 100 characters long.</source>
        <translation>用語は100文字以内にしてください。</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Validation.TooManyWords">
        <source>A term can have at most 6 words.</source>
        <translation>用語は6語以内にしてください。</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Validation.TooManyTerms">
        <source>You can add at most %1 terms.</source>
        <translation>追加できる用語は最大%1個です。</translation>
    </message>
    <message id="Resources.Action.CopyURL">
        <source>Copy URL</source>
        <translation>URL をコピー</translation>
    </message>
    <message id="Resources.Action.OpenOriginal">
        <source>Open original</source>
        <translation>元の画像を開く</translation>
    </message>
    <message id="Resources.Action.JumpToMessage">
        <source>Jump to message</source>
        <translation>メッセージへ移動</translation>
    </message>
    <message id="Lightbox.Hint">
        <source>Esc to close</source>
        <translation>Esc で閉じる</translation>
    </message>
    <message id="Lightbox.ImageFailedToLoad">
        <source>The image could not be loaded</source>
        <translation>画像を読み込めませんでした</translation>
    </message>
    <message id="Lightbox.A11y.Previous">
        <source>Previous image</source>
        <translation>前の画像</translation>
    </message>
    <message id="Lightbox.A11y.Next">
        <source>Next image</source>
        <translation>次の画像</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="Conversation.Reply">
        <source>Reply</source>
        <translation>返信</translation>
    </message>
    <message id="Conversation.SideChat.Toolbar">
        <source>Side chat</source>
        <translation>サイドチャット</translation>
    </message>
    <message id="Conversation.Reply.Placeholder">
        <source>Add reply…</source>
        <translation>返信を追加…</translation>
    </message>
    <message id="Conversation.Reply.HintStage">
        <source>Stage to composer</source>
        <translation>入力欄に追加</translation>
    </message>
    <message id="Conversation.Reply.HintSendNow">
        <source>Send now</source>
        <translation>今すぐ送信</translation>
    </message>
    <message id="Conversation.Reply.HintCancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="Conversation.SideChat.QuoteToComposer">
        <source>Quote in main chat</source>
        <translation>メインチャットで引用</translation>
    </message>
    <message id="Conversation.Branch">
        <source>Continue in new chat</source>
        <translation>新しいチャットで続ける</translation>
    </message>
    <message id="Conversation.Branch.Other">
        <source>Continue with another agent</source>
        <translation>別のエージェントで続ける</translation>
    </message>
    <message id="Couldn't save artifact">
        <source>Couldn't save artifact</source>
        <translation>アーティファクトを保存できませんでした</translation>
    </message>
    <message id="HTML files (*.html *.htm)">
        <source>HTML files (*.html *.htm)</source>
        <translation>HTML ファイル (*.html *.htm)</translation>
    </message>
    <message id="meeting.handoff.error.incomplete">
        <source>The meeting notes were not completed.</source>
        <translation>会議メモを最後まで作成できませんでした。</translation>
    </message>
    <message id="meeting.handoff.error.invalid_delivery_id">
        <source>The meeting notes delivery has an invalid identifier.</source>
        <translation>会議メモの送信 ID が正しくありません。</translation>
    </message>
    <message id="meeting.handoff.error.engine_update_required">
        <source>Update the local engine to write meeting notes.</source>
        <translation>会議メモを作成するには、ローカルエンジンを更新してください。</translation>
    </message>
    <message id="meeting.session.transcript_submitted">
        <source>Meeting transcript submitted. The agent is writing your notes.</source>
        <translation>会議の文字起こしを送信しました。エージェントがメモを作成しています。</translation>
    </message>
    <message id="Could not load session history.">
        <source>Could not load session history.</source>
        <translation>セッション履歴を読み込めませんでした。</translation>
    </message>
    <message id="Calendar.Consent.Title">
        <source>Calendar access</source>
        <translation>カレンダーへのアクセス</translation>
    </message>
    <message id="Calendar.Consent.Message">
        <source>An agent asks to read and change the calendars on this computer. Allow Vantor Dadeziz to give agents access to your calendars?</source>
        <translation>エージェントがこのコンピュータのカレンダーの閲覧と変更を求めています。Vantor Dadeziz がエージェントにカレンダーへのアクセスを許可しますか？</translation>
    </message>
    <message id="Calendar.Consent.Allow">
        <source>Allow</source>
        <translation>許可</translation>
    </message>
    <message id="Calendar.Consent.Deny">
        <source>Don&apos;t Allow</source>
        <translation>許可しない</translation>
    </message>
    <message id="Agent.DisplayName.Error.Required">
        <source>Enter a name for the agent.</source>
        <translation>エージェントの名前を入力してください。</translation>
    </message>
    <message id="Agent.DisplayName.Error.TooLong">
        <source>That name is too long. Use a shorter one.</source>
        <translation>名前が長すぎます。もっと短い名前にしてください。</translation>
    </message>
    <message id="Agent.DisplayName.Error.InvalidChars">
        <source>That name contains characters that can&apos;t be used.</source>
        <translation>名前に使用できない文字が含まれています。</translation>
    </message>
    <message id="Agent.DisplayName.Error.Taken">
        <source>Another agent already has that name.</source>
        <translation>その名前はすでに別のエージェントが使用しています。</translation>
    </message>
    <message id="Dashboard.AgentPicker.DefaultLabel">
        <source>Default</source>
        <translation>デフォルト</translation>
    </message>
    <message id="Projects.Picker.SelectProject">
        <source>Select project</source>
        <translation>プロジェクトを選択</translation>
    </message>
    <message id="Projects.Picker.Caption">
        <source>Add this task to a project</source>
        <translation>このタスクをプロジェクトに追加</translation>
    </message>
    <message id="Projects.Picker.NoProject">
        <source>No project</source>
        <translation>プロジェクトなし</translation>
    </message>
    <message id="Composer.ProjectFolder.LockedHelp">
        <source>This conversation works in this folder. Click to open it.</source>
        <translation>この会話はこのフォルダで作業します。クリックすると開きます。</translation>
    </message>
    <message id="Composer.ProjectFolder.AgentDefaultHelp">
        <source>The agent&apos;s default folder. Click to choose another folder.</source>
        <translation>エージェントのデフォルトフォルダです。クリックすると別のフォルダを選べます。</translation>
    </message>
    <message id="Composer.ProjectFolder.SetAsDefault">
        <source>Set as default</source>
        <translation>デフォルトに設定</translation>
    </message>
    <message id="Dashboard.WorkInFolder.Button">
        <source>Work in a folder</source>
        <translation>フォルダで作業</translation>
    </message>
    <message id="Set project folder">
        <source>Set project folder</source>
        <translation>プロジェクトフォルダを設定</translation>
    </message>
    <message id="agentError.user_cancelled">
        <source>The run was cancelled.</source>
        <translation>実行はキャンセルされました。</translation>
    </message>
    <message id="agentError.deadline_exceeded">
        <source>The run took too long and was stopped.</source>
        <translation>実行に時間がかかりすぎたため停止しました。</translation>
    </message>
    <message id="agentError.rate_limited">
        <source>Too many requests right now. Please try again in a moment.</source>
        <translation>現在リクエストが多すぎます。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="agentError.provider_overloaded">
        <source>The model provider is overloaded. Please try again shortly.</source>
        <translation>モデルのプロバイダーが混み合っています。少し待ってからもう一度お試しください。</translation>
    </message>
    <message id="agentError.service_temporary_error">
        <source>The service had a temporary problem. Please try again.</source>
        <translation>サービスで一時的な問題が発生しました。もう一度お試しください。</translation>
    </message>
    <message id="agentError.iteration_limit">
        <source>The agent reached its step limit before finishing.</source>
        <translation>エージェントが完了前にステップの上限に達しました。</translation>
    </message>
    <message id="agentError.unexpected">
        <source>Something unexpected went wrong.</source>
        <translation>予期しない問題が発生しました。</translation>
    </message>
    <message id="agentError.compaction_failed">
        <source>The conversation could not be compacted.</source>
        <translation>会話を圧縮できませんでした。</translation>
    </message>
    <message id="agentError.empty_response">
        <source>The model returned an empty response.</source>
        <translation>モデルから空の応答が返されました。</translation>
    </message>
    <message id="agentPartial.iteration_limit">
        <source>Stopped at the step limit with a partial result.</source>
        <translation>ステップの上限で停止しました（途中までの結果）。</translation>
    </message>
    <message id="island.row.partial">
        <source>Partial result</source>
        <translation>途中までの結果</translation>
    </message>
    <message id="island.activity.tasks">
        <source>%1 of %2 tasks done</source>
        <translation>%2 件中 %1 件のタスクが完了</translation>
    </message>
    <message id="island.activity.plan">
        <source>Reviewing the research plan</source>
        <translation>調査計画を確認しています</translation>
    </message>
    <message id="notification.approval.title">
        <source>%@ needs your approval</source>
        <translation>%@ があなたの承認を求めています</translation>
    </message>
    <message id="notification.approval.body">
        <source>Allow %@ to run?</source>
        <translation>%@ の実行を許可しますか？</translation>
    </message>
    <message id="Conversation.QueuedDraft.AlreadySent">
        <source>That message had already reached the agent, so it could not be deleted.</source>
        <translation>このメッセージはすでにエージェントに届いていたため、削除できませんでした。</translation>
    </message>
    <message id="Agent">
        <source>Agent</source>
        <translation>エージェント</translation>
    </message>
    <message id="notification.schedule.done.title">
        <source>Scheduled task finished</source>
        <translation>スケジュールされたタスクが完了しました</translation>
    </message>
    <message id="notification.schedule.partial.title">
        <source>Scheduled task finished with a partial result</source>
        <translation>スケジュールされたタスクが途中までの結果で終了しました</translation>
    </message>
    <message id="notification.schedule.failed.title">
        <source>Scheduled task failed</source>
        <translation>スケジュールされたタスクが失敗しました</translation>
    </message>
    <message id="notification.heartbeat.title">
        <source>%@ has an update</source>
        <translation>%@ からのお知らせがあります</translation>
    </message>
    <message id="Session.Share.Error.Transient">
        <source>Sharing failed for a moment. Please try again.</source>
        <translation>共有に一時的に失敗しました。もう一度お試しください。</translation>
    </message>
    <message id="Session.Share.Error.Format">
        <source>Sharing failed: %@</source>
        <translation>共有に失敗しました: %@</translation>
    </message>
    <message id="Session.Share.Error.CloudNotConfigured">
        <source>Sharing is not set up for this account.</source>
        <translation>このアカウントでは共有が設定されていません。</translation>
    </message>
    <message id="Session.Share.Error.AuthFailed">
        <source>Sign in again to share this conversation.</source>
        <translation>この会話を共有するには、もう一度サインインしてください。</translation>
    </message>
    <message id="Session.Share.Error.NotFound">
        <source>This conversation could not be found.</source>
        <translation>この会話が見つかりませんでした。</translation>
    </message>
    <message id="Session.Share.Error.TooLarge">
        <source>This conversation is too large to share.</source>
        <translation>この会話は大きすぎるため共有できません。</translation>
    </message>
    <message id="Session.Share.Error.DaemonOffline">
        <source>The engine is not running. Start it and try again.</source>
        <translation>エンジンが起動していません。起動してからもう一度お試しください。</translation>
    </message>
    <message id="Session.Share.Error.DaemonRestart">
        <source>The engine restarted while sharing. Please try again.</source>
        <translation>共有中にエンジンが再起動しました。もう一度お試しください。</translation>
    </message>
    <message id="%@ requires fresh approval every call (paid or permanent public output). Cannot be saved as Always Allow.">
        <source>%@ requires fresh approval every call (paid or permanent public output). Cannot be saved as Always Allow.</source>
        <translation>%@ は呼び出しのたびに新たな承認が必要です（有料または永続的な公開出力）。「常に許可」として保存できません。</translation>
    </message>
    <message id="Allowed for this turn. High-risk commands are never saved as Always Allow.">
        <source>Allowed for this turn. High-risk commands are never saved as Always Allow.</source>
        <translation>このターンのみ許可しました。高リスクのコマンドは「常に許可」として保存されません。</translation>
    </message>
    <message id="Attachment.Tooltip">
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="%@ allowed for this session, but saving to config failed — you may be asked again after a daemon restart.">
        <source>%@ allowed for this session, but saving to config failed — you may be asked again after a daemon restart.</source>
        <translation>%@ をこのセッションで許可しましたが、設定への保存に失敗しました。エンジンの再起動後に再度確認される場合があります。</translation>
    </message>
    <message id="notification.reply.title">
        <source>Reply ready</source>
        <translation>返信が届きました</translation>
    </message>
    <message id="notification.reply.partial.title">
        <source>Partial result ready</source>
        <translation>一部の結果が届きました</translation>
    </message>
    <message id="turn.error.emptyReply">
        <source>The agent sent no reply.</source>
        <translation>エージェントから返信がありませんでした。</translation>
    </message>
    <message id="notification.question.title">
        <source>%@ has a question</source>
        <translation>%@ から質問があります</translation>
    </message>
    <message id="Empty">
        <source>Empty</source>
        <translation>まだメッセージはありません</translation>
    </message>
    <message id="Chat.ContentLoadFailed">
        <source>This conversation could not be displayed</source>
        <translation>この会話を表示できませんでした</translation>
    </message>
    <message id="Chat.ReloadConversation">
        <source>Reload Conversation</source>
        <translation>会話を再読み込み</translation>
    </message>
    <message id="%@, Welcome to Vantor">
        <source>%1, Welcome to Vantor</source>
        <translation>%1 さん、Vantor へようこそ</translation>
    </message>
    <message id="Placeholder.0">
        <source>Summarize the latest e-commerce news every morning at 8am</source>
        <translation>毎朝8時に最新のECニュースを要約して</translation>
    </message>
    <message id="Placeholder.1">
        <source>Analyze this landing page image and suggest improvements</source>
        <translation>このLP画像を分析して改善点を提案して</translation>
    </message>
    <message id="Placeholder.2">
        <source>Monitor competitors' social accounts daily</source>
        <translation>競合のSNSアカウントを毎日チェックして</translation>
    </message>
    <message id="Placeholder.3">
        <source>Draft a campaign proposal for next week</source>
        <translation>来週のキャンペーン企画書を下書きして</translation>
    </message>
    <message id="Placeholder.4">
        <source>Analyze sales data from this CSV file</source>
        <translation>このCSVファイルの売上データを分析して</translation>
    </message>
    <message id="Placeholder.5">
        <source>Come up with 5 newsletter subject lines</source>
        <translation>メルマガの件名を5つ考えて</translation>
    </message>
    <message id="Placeholder.6">
        <source>Create a weekly performance report every Monday</source>
        <translation>毎週月曜に週次の成果レポートを作成して</translation>
    </message>
    <message id="Placeholder.7">
        <source>Translate this product description to English</source>
        <translation>この商品説明を英語に翻訳して</translation>
    </message>
    <message id="PromptPool.Schedule.DailyJapanEc830Am.Title">
        <source>Every morning at 8:30, scan the last 24h of Japan's e-commerce industry</source>
        <translation>毎朝8:30、日本のEC業界の直近24時間をチェック</translation>
    </message>
    <message id="PromptPool.Schedule.DailyJapanEc830Am.Prompt">
        <source>Every morning at 8:30, analyze the last 24 hours of hot trends in Japan's e-commerce industry:
- Top headlines (up to 5, with source + one-line summary)
- Notable brand moves (funding / new launches / major promos)
- Marketing topics or moments worth riding today

Use bullet points and keep the structure clear.</source>
        <translation>毎朝8:30に、日本のEC業界で直近24時間に話題になったトレンドを分析してください：
- 主要ヘッドライン（最大5件、出典＋1行要約つき）
- 注目のブランドの動き（資金調達／新商品／大型キャンペーン）
- 今日乗るべきマーケティングの話題やタイミング

箇条書きで、構成をわかりやすくまとめてください。</translation>
    </message>
    <message id="PromptPool.Schedule.DailyNews4Cat.Title">
        <source>Every morning at 8am, sort fresh EC industry news into 4 buckets</source>
        <translation>毎朝8時、EC業界の最新ニュースを4つに分類</translation>
    </message>
    <message id="PromptPool.Schedule.DailyNews4Cat.Prompt">
        <source>Every morning at 8:00, collect the e-commerce industry news published in the last 24 hours and sort it into 4 buckets:
1. Platforms &amp; marketplaces (Amazon, Rakuten, Shopify, TikTok Shop)
2. Brands &amp; D2C (launches, funding, notable campaigns)
3. Logistics &amp; payments
4. Regulation &amp; policy

Give each item a one-line summary and its source link, keep each bucket to 5 items at most, and close with the one story I should read in full today.</source>
        <translation>毎朝8:00に、直近24時間に出たEC業界のニュースを集めて、次の4つに分類してください：
1. プラットフォーム・モール（Amazon、楽天、Shopify、TikTok Shop）
2. ブランド・D2C（新商品、資金調達、注目のキャンペーン）
3. 物流・決済
4. 規制・政策

各ニュースには1行要約と出典リンクをつけ、1分類あたり最大5件にしてください。最後に、今日全文を読むべき記事を1本挙げてください。</translation>
    </message>
    <message id="PromptPool.Schedule.MondayPolicyRecap.Title">
        <source>Every Monday, recap the past 7 days of government financial &amp; economic policy decisions</source>
        <translation>毎週月曜、過去7日間の政府の金融・経済政策の決定を振り返る</translation>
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
        <translation>毎週月曜の朝、過去7日間に政府と中央銀行が発表した金融・経済政策の決定を、次の4つのカテゴリに分けて振り返ってください：
1. 金融政策（金利、国債買い入れ、中央銀行の声明）
2. 財政政策（予算、補助金、税制改正）
3. 金融規制（銀行、証券、決済・フィンテックのルール）
4. 通商・産業政策（関税、輸出規制、産業支援策）

要件：
- 各決定について、何が決まったか、誰が決めたか、日付、公式の出典リンク
- 消費者向けビジネスとECへの影響の見通しを1行で
- 30日以内に施行されるものには「まもなく施行」と印をつける
- 今週決定がなかったカテゴリは、その旨を1行で書く
- 全体を5分以内で読める分量にまとめる</translation>
    </message>
    <message id="PromptPool.Browser.D2cTrendingPatterns.Title">
        <source>Find 10 trending Japanese D2C brands and extract their shared LP patterns</source>
        <translation>話題の日本のD2Cブランド10社を探し、共通するLPパターンを抽出</translation>
    </message>
    <message id="PromptPool.Browser.D2cTrendingPatterns.Prompt">
        <source>Browse the web to find 10 Japanese D2C brands that are trending right now (growing fast on social media, recently funded, or often featured in the press), and open each brand's main landing page. For every LP, note the hero message, the offer, the social proof used, and the CTA wording. Then list the patterns that at least 3 of the 10 share, with the brands that use each one and a quoted example.</source>
        <translation>Webを調べて、いま話題の日本のD2Cブランドを10社見つけ（SNSで急成長中、最近資金調達した、メディア露出が多いなど）、各ブランドのメインLPを開いてください。それぞれのLPについて、ファーストビューのメッセージ、オファー、使われている社会的証明、CTAの文言を記録してください。そのうえで、10社中3社以上に共通するパターンを、使っているブランド名と実際の文言の引用つきで一覧にしてください。</translation>
    </message>
    <message id="PromptPool.Browser.GadsTop5Compare.Title">
        <source>Cross-compare the top 5 Google Ads LPs for 'running shoes'</source>
        <translation>「ランニングシューズ」のGoogle広告上位5件のLPを横並びで比較</translation>
    </message>
    <message id="PromptPool.Browser.GadsTop5Compare.Prompt">
        <source>Search Google for 'running shoes', open the landing pages of the top 5 sponsored results, and compare them side by side in one table: headline, main offer and price point, hero visual, trust signals (reviews, badges, guarantees), CTA text and placement, and how fast the page feels. Finish with the 3 tactics most of them share and the 1 thing a new brand could do differently to stand out.</source>
        <translation>Googleで「ランニングシューズ」を検索し、広告枠の上位5件のLPを開いて、1つの表で横並びに比較してください：見出し、メインのオファーと価格帯、メインビジュアル、信頼の要素（レビュー、バッジ、保証）、CTAの文言と配置、ページの体感速度。最後に、多くのLPに共通する施策を3つと、新しいブランドが差別化するためにできることを1つ挙げてください。</translation>
    </message>
    <message id="PromptPool.Browser.MarketplaceTop10Crosslist.Title">
        <source>Tabulate top-10 wireless earbuds across Rakuten and Amazon Japan</source>
        <translation>楽天とAmazonのワイヤレスイヤホン売れ筋トップ10を表にまとめる</translation>
    </message>
    <message id="PromptPool.Browser.MarketplaceTop10Crosslist.Prompt">
        <source>Open the wireless earbuds bestseller rankings on Rakuten Ichiba and Amazon Japan and take the top 10 from each. Put them in one table with the rank on each site, product name, brand, price, rating, and review count, and mark the products that appear on both lists. Below the table, sum up in 3 bullet points how the two marketplaces differ in price range and brand mix.</source>
        <translation>楽天市場とAmazon.co.jpのワイヤレスイヤホンの売れ筋ランキングを開き、それぞれの上位10商品を取り出してください。各サイトでの順位、商品名、ブランド、価格、評価、レビュー数を1つの表にまとめ、両方のランキングに入っている商品に印をつけてください。表の下に、2つのモールの価格帯とブランド構成の違いを3つの箇条書きでまとめてください。</translation>
    </message>
    <message id="PromptPool.Browser.XBuzzTrend.Title">
        <source>Grab top-20 buzz posts from X (#EC経営) and pull out the pitch trends</source>
        <translation>X（#EC経営）の反響トップ20投稿を集め、訴求のトレンドを抽出</translation>
    </message>
    <message id="PromptPool.Browser.XBuzzTrend.Prompt">
        <source>Search X for the hashtag #EC経営 and collect the 20 posts with the most engagement (likes + reposts) from the past 30 days. For each, note the author, the engagement numbers, and the post's hook in one line. Then group the posts by pitch style (numbers first, personal story, contrarian take, how-to thread, and so on) and tell me which 3 styles are winning and why.</source>
        <translation>Xでハッシュタグ「#EC経営」を検索し、過去30日間でエンゲージメント（いいね＋リポスト）が最も多い投稿を20件集めてください。それぞれについて、投稿者、エンゲージメント数、投稿のフックを1行で記録してください。そのうえで、投稿を訴求スタイル（数字先行、体験談、逆張り、ハウツースレッドなど）ごとにまとめ、いま伸びているスタイル上位3つとその理由を教えてください。</translation>
    </message>
    <message id="PromptPool.Browser.SelfVs3Scorecard.Title">
        <source>Score 4 sneaker LPs (Allbirds, Nike, Adidas, New Balance) on a 4-axis scorecard</source>
        <translation>スニーカー4ブランドのLP（Allbirds・Nike・Adidas・New Balance）を4軸で採点</translation>
    </message>
    <message id="PromptPool.Browser.SelfVs3Scorecard.Prompt">
        <source>Open the main sneaker landing pages of Allbirds, Nike, Adidas, and New Balance, and score each one from 1 to 5 on 4 axes: (1) clarity of the value proposition, (2) visual hierarchy and product imagery, (3) trust and social proof, (4) path to purchase. Show the scores in one table with a one-line reason for each score, then name the strongest page overall and 3 ideas worth borrowing from it.</source>
        <translation>Allbirds、Nike、Adidas、New Balanceのスニーカーのメインページを開き、それぞれを4つの軸で1〜5点で採点してください：(1) 価値提案のわかりやすさ、(2) 視覚的な階層と商品画像、(3) 信頼と社会的証明、(4) 購入までの導線。点数を1つの表にまとめ、各点数に1行の理由を添えてください。最後に、総合的に最も優れたページと、そこから取り入れたいアイデアを3つ挙げてください。</translation>
    </message>
    <message id="PromptPool.Data.HeatmapUnread3Sec.Title">
        <source>From heatmap, surface the 'unread 3-seconds' and drop in 3 fixes</source>
        <translation>ヒートマップから「読まれていない3秒」を見つけ、改善案を3つ提示</translation>
    </message>
    <message id="PromptPool.Data.HeatmapUnread3Sec.Prompt">
        <source>Pull my landing page's heatmap and scroll data from Heatvane. Surface the '3-seconds users are skipping / not engaging with' — the blocks where attention dies. For each, give a hypothesis for why and 3 concrete fixes.</source>
        <translation>HeatvaneからLPのヒートマップとスクロールのデータを取得してください。ユーザーが読み飛ばしている・反応していない「3秒」、つまり注意が途切れるブロックを洗い出し、それぞれについて原因の仮説と具体的な改善案を3つ示してください。</translation>
    </message>
    <message id="PromptPool.Data.CvrDropByChannel.Title">
        <source>Find which channels dropped in CVR, then hypothesize and fix</source>
        <translation>CVRが下がったチャネルを特定し、仮説を立てて改善</translation>
    </message>
    <message id="PromptPool.Data.CvrDropByChannel.Prompt">
        <source>Pull conversion data by traffic channel (organic search, paid search, social, email, direct, referral) from Heatvane for the last 30 days and compare it with the 30 days before. List the channels whose CVR dropped, with the size of each drop. For every drop, give 2 hypotheses for the cause, the data that would confirm each one, and a concrete fix to try first.</source>
        <translation>Heatvaneから直近30日間の流入チャネル別（自然検索、検索広告、SNS、メール、ダイレクト、参照）のコンバージョンデータを取得し、その前の30日間と比較してください。CVRが下がったチャネルを下落幅とともに一覧にしてください。下落したチャネルごとに、原因の仮説を2つ、それぞれを確かめるためのデータ、最初に試すべき具体的な改善策を示してください。</translation>
    </message>
    <message id="PromptPool.Data.Scroll70Abtest.Title">
        <source>Find blocks under 70% scroll and stage AB tests to lift them</source>
        <translation>スクロール到達率70%未満のブロックを見つけ、改善のABテストを設計</translation>
    </message>
    <message id="PromptPool.Data.Scroll70Abtest.Prompt">
        <source>Pull my landing page's scroll-depth data from Heatvane and find every content block that fewer than 70% of visitors scroll to. For each block, explain what it is meant to do and why visitors may miss it. Then propose an AB test for each: the variant to try (moving it up, shortening what comes before it, a stronger lead-in), the metric to watch, and how long to run it.</source>
        <translation>HeatvaneからLPのスクロール深度のデータを取得し、訪問者の70%未満しか到達していないコンテンツブロックをすべて見つけてください。各ブロックについて、本来の役割と、見逃されている理由を説明してください。そのうえで、それぞれにABテストを提案してください：試すパターン（上に移動する、手前の内容を短くする、導入を強くするなど）、見るべき指標、実施期間。</translation>
    </message>
    <message id="PromptPool.Data.ExitSurgeAnalysis.Title">
        <source>Top-3 pages where exits spiked last week, and what those visitors had in common</source>
        <translation>先週離脱が急増したページトップ3と、その訪問者の共通点</translation>
    </message>
    <message id="PromptPool.Data.ExitSurgeAnalysis.Prompt">
        <source>Pull exit data from Heatvane and find the 3 pages whose exit rate rose the most last week compared with the week before. For each page, show the exit rate before and after, then look at the visitors who left there: device, traffic source, new or returning, and where they clicked or stopped scrolling before leaving. Tell me what they had in common and the first fix you would make.</source>
        <translation>Heatvaneから離脱データを取得し、先週、前週と比べて離脱率が最も上がったページを3つ見つけてください。各ページについて、前後の離脱率を示したうえで、そこで離脱した訪問者を分析してください：デバイス、流入元、新規かリピーターか、離脱前にどこをクリックしたか・どこでスクロールを止めたか。共通点と、最初に行うべき改善策を教えてください。</translation>
    </message>
    <message id="PromptPool.Data.CtaSurprises.Title">
        <source>This month's 'surprise winners' and 'letdown' CTAs, with why</source>
        <translation>今月の「意外に強い」CTAと「期待外れ」のCTA、その理由</translation>
    </message>
    <message id="PromptPool.Data.CtaSurprises.Prompt">
        <source>Pull this month's click data for every CTA on my site from Heatvane. Compare each CTA's click-through rate with its placement and prominence, and name the 'surprise winners' (small or low on the page, yet clicked a lot) and the 'letdowns' (prominent, yet rarely clicked). For each, give the numbers, a likely reason, and one change to test next month.</source>
        <translation>Heatvaneから、サイト上のすべてのCTAの今月のクリックデータを取得してください。各CTAのクリック率を配置や目立ち具合と比べ、「意外に強い」CTA（小さい・ページの下のほうにあるのによくクリックされる）と「期待外れ」のCTA（目立つのにほとんどクリックされない）を挙げてください。それぞれについて、数値、考えられる理由、来月試すべき変更を1つ示してください。</translation>
    </message>
    <message id="PromptPool.Data.MobilePcDiff.Title">
        <source>Diff mobile vs PC behavior on my LP and prioritize fixes per device</source>
        <translation>LPでのスマホとPCの行動の違いを比べ、デバイス別に改善の優先順位をつける</translation>
    </message>
    <message id="PromptPool.Data.MobilePcDiff.Prompt">
        <source>Compare how mobile and PC visitors behave on my landing page: scroll depth, time on page, where they click, where they drop off, and conversion rate. Show the differences in one table, then give me a prioritized fix list for each device (top 3 each), ranked by expected impact on conversions and effort to ship.</source>
        <translation>LPでのスマホ訪問者とPC訪問者の行動を比較してください：スクロール深度、滞在時間、クリックする場所、離脱する場所、コンバージョン率。違いを1つの表にまとめたうえで、デバイスごとに改善策の優先順位リスト（各上位3つ）を、コンバージョンへの期待効果と実装の手間で順位づけして示してください。</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLp3Axes.Title">
        <source>Write LP copy for a premium matcha brand in 3 angles: trust / numbers / ease</source>
        <translation>高級抹茶ブランドのLPコピーを3つの切り口で：信頼／数字／手軽さ</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLp3Axes.Prompt">
        <source>Write landing page copy for a premium matcha brand that sells stone-ground ceremonial-grade matcha from Uji by subscription, in 3 versions, each built on one angle: (1) trust — origin, tea masters, certifications; (2) numbers — grade, antioxidants, cost per cup; (3) ease — a 30-second morning ritual. For each version, write a headline, a subheadline, 3 benefit bullets, and a CTA.</source>
        <translation>宇治産の石臼挽き・茶道用グレードの抹茶を定期便で販売する高級抹茶ブランドのLPコピーを、3つの切り口で1案ずつ書いてください：(1) 信頼 — 産地、茶師、認証、(2) 数字 — 等級、抗酸化成分、1杯あたりの価格、(3) 手軽さ — 朝30秒の習慣。各案について、見出し、サブ見出し、ベネフィットの箇条書き3つ、CTAを書いてください。</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLpGeneric3Axes.Title">
        <source>Write LP copy for JP EC owners in 3 angles: trust / numbers / ease</source>
        <translation>日本のEC事業者向けLPコピーを3つの切り口で：信頼／数字／手軽さ</translation>
    </message>
    <message id="PromptPool.Writing.JpEcLpGeneric3Axes.Prompt">
        <source>Write landing page copy aimed at owners of Japanese e-commerce stores, for a service that analyzes their store data and suggests improvements every week, in 3 versions, each built on one angle: (1) trust — track record, security, support; (2) numbers — hours saved, CVR lift, price; (3) ease — set up in 5 minutes with no engineers. For each version, write a headline, a subheadline, 3 benefit bullets, and a CTA.</source>
        <translation>日本のECショップのオーナーに向けて、ストアのデータを分析して毎週改善案を提案するサービスのLPコピーを、3つの切り口で1案ずつ書いてください：(1) 信頼 — 実績、セキュリティ、サポート、(2) 数字 — 削減できる時間、CVRの向上、料金、(3) 手軽さ — エンジニア不要、5分で導入。各案について、見出し、サブ見出し、ベネフィットの箇条書き3つ、CTAを書いてください。</translation>
    </message>
    <message id="PromptPool.Writing.ProductDesc3Sizes.Title">
        <source>Write a sample product description in 3 sizes: 150 / 400 / 1200 chars</source>
        <translation>サンプル商品の説明文を3サイズで：150／400／1200文字</translation>
    </message>
    <message id="PromptPool.Writing.ProductDesc3Sizes.Prompt">
        <source>Write a product description for a sample product — a 500 ml insulated stainless-steel water bottle that keeps drinks cold for 24 hours — in 3 sizes: 150 characters for marketplace listings, 400 characters for the product page summary, and 1200 characters for the full product page with features, use cases, and care instructions. Keep the facts the same across all three.</source>
        <translation>サンプル商品（飲み物を24時間冷たく保つ、容量500mlのステンレス製真空断熱ボトル）の商品説明を3つのサイズで書いてください：モールの商品一覧用に150文字、商品ページの概要用に400文字、特徴・利用シーン・お手入れ方法を含む商品ページ本文用に1200文字。3つの間で事実関係をそろえてください。</translation>
    </message>
    <message id="PromptPool.Writing.ReviewsToTestimonials.Title">
        <source>Mine public AirPods Pro reviews for 5 'customer voice' patterns for an LP</source>
        <translation>AirPods Proの公開レビューから、LP向けの「お客様の声」パターンを5つ抽出</translation>
    </message>
    <message id="PromptPool.Writing.ReviewsToTestimonials.Prompt">
        <source>Read public customer reviews of AirPods Pro on Amazon and other major retailers, and find the 5 most common 'customer voice' patterns — the benefits, surprises, and doubts buyers mention again and again. For each pattern, give a representative quote, how often it comes up, and a testimonial-style line I could use on a landing page.</source>
        <translation>Amazonなどの大手ECサイトに公開されているAirPods Proのカスタマーレビューを読み、よく見られる「お客様の声」のパターンを5つ見つけてください（購入者が繰り返し挙げる利点、意外だった点、不安な点）。パターンごとに、代表的な引用、出てくる頻度、LPで使えるお客様の声風の一文を示してください。</translation>
    </message>
    <message id="PromptPool.Writing.Differentiation3Directions.Title">
        <source>Differentiation copy for a sample DTC mattress: features / emotion / authority</source>
        <translation>サンプルDTCマットレスの差別化コピー：機能／感情／権威</translation>
    </message>
    <message id="PromptPool.Writing.Differentiation3Directions.Prompt">
        <source>Write differentiation copy for a sample DTC mattress brand (a hybrid mattress with a 100-night trial, sold online only) in 3 directions: (1) features — what its build does better than rivals; (2) emotion — how mornings feel after real sleep; (3) authority — experts, tests, and awards. For each direction, write a headline, 2 supporting sentences, and one line that sets it apart from the big brands.</source>
        <translation>サンプルのDTCマットレスブランド（100日間のお試し期間つき、オンライン限定販売のハイブリッドマットレス）の差別化コピーを、3つの方向性で書いてください：(1) 機能 — 競合より優れた構造、(2) 感情 — ぐっすり眠れた朝の心地よさ、(3) 権威 — 専門家、試験結果、受賞歴。方向性ごとに、見出し、それを支える2文、大手ブランドとの違いを示す一文を書いてください。</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompanyDeepDive.Title">
        <source>Deep-dive Tesla: products, leadership, recent moves, and risks</source>
        <translation>Teslaを徹底調査：製品、経営陣、最近の動き、リスク</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompanyDeepDive.Prompt">
        <source>/research quick Produce a deep research report on Tesla covering: (1) what they sell and to whom, (2) leadership and key team members, (3) funding, scale, and revenue figures if disclosed, (4) the major strategic moves they've made in the past 12 months, (5) what's working for them and what's not. Cite sources for every claim and call out where the public record is thin.</source>
        <translation>/research quick Teslaについて、次の内容を網羅した詳細な調査レポートを作成してください：(1) 何を誰に販売しているか、(2) 経営陣と主要メンバー、(3) 資金調達、事業規模、開示されていれば売上高、(4) 過去12か月の主な戦略的な動き、(5) うまくいっていることと、いっていないこと。すべての主張に出典を示し、公開情報が乏しい点はその旨を明記してください。</translation>
    </message>
    <message id="PromptPool.DeepResearch.CrossBorderEcLandscape.Title">
        <source>Map the B2C cross-border e-commerce landscape since early last year with a 12-month outlook</source>
        <translation>昨年初めからの越境EC（B2C）の業界地図と今後12か月の見通し</translation>
    </message>
    <message id="PromptPool.DeepResearch.CrossBorderEcLandscape.Prompt">
        <source>/research quick

Map the global B2C cross-border e-commerce industry landscape from early last year to today: top 5–10 players with rough market share, the 2–3 trends actually driving change right now, the headwinds and tailwinds for the next 12 months, and where smart money is placing its bets. Cite sources for every conclusion.</source>
        <translation>/research quick

昨年初めから現在までの、世界のB2C越境EC業界の全体像を整理してください：おおよその市場シェアつきの主要プレイヤー5〜10社、いま実際に変化を起こしているトレンド2〜3個、今後12か月の逆風と追い風、そして目利きの投資家がどこに賭けているか。すべての結論に出典を示してください。</translation>
    </message>
    <message id="PromptPool.DeepResearch.IndustryLandscape.Title">
        <source>Map the EV market: top players, share trends, and 12-month outlook</source>
        <translation>EV市場の全体像：主要プレイヤー、シェアの推移、今後12か月の見通し</translation>
    </message>
    <message id="PromptPool.DeepResearch.IndustryLandscape.Prompt">
        <source>/research quick Map the global electric vehicle market: (1) the top 10 makers by unit sales with their approximate market share, (2) how those shares have moved over the past 2 years, (3) the price, battery, and policy trends driving the change, (4) a 12-month outlook with the main risks and the makers best placed to gain. Cite sources for every figure and flag anything that is an estimate.</source>
        <translation>/research quick 世界のEV（電気自動車）市場の全体像をまとめてください：(1) 販売台数上位10社とおおよその市場シェア、(2) 過去2年間のシェアの推移、(3) 変化を生んでいる価格・バッテリー・政策のトレンド、(4) 主なリスクとシェアを伸ばしそうなメーカーを含む今後12か月の見通し。すべての数値に出典を示し、推計値はその旨を明記してください。</translation>
    </message>
    <message id="PromptPool.DeepResearch.PrivateTrafficOps.Title">
        <source>Systematic analysis of private-traffic operations: universal patterns vs. cross-industry strategy</source>
        <translation>プライベートトラフィック運営の体系的分析：普遍的なパターンと業界別の戦略</translation>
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
        <translation>/research quick プライベートトラフィック運営（WeChatグループ、LINE公式アカウント、会員アプリ、メールコミュニティなどのチャネルを通じて、ブランドが自ら持つ顧客基盤を育て、収益化すること）を体系的に分析してください。

**1. 普遍的なパターン**
どの業界でも通用する獲得・定着・転換の仕組みと、各段階で重要な指標。

**2. 業界別の戦略**
小売・EC、美容、食品・飲料、教育、B2Bサービスでの打ち手の違いを、業界ごとに実名のブランド事例2つとともに。

**3. 教訓と落とし穴**
真似すべきこと、業界をまたいでは通用しないこと、プライベートトラフィック施策が行き詰まるよくある理由。

すべての事例と数値に出典を示してください。</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompetitorIntelligence.Title">
        <source>Cross-source intelligence on Nike, Adidas, and New Balance</source>
        <translation>Nike・Adidas・New Balanceを複数ソースで競合分析</translation>
    </message>
    <message id="PromptPool.DeepResearch.CompetitorIntelligence.Prompt">
        <source>/research quick Gather intelligence on Nike, Adidas, and New Balance from several kinds of sources — annual reports, earnings calls, press coverage, job postings, and social media. For each brand, cover its current strategy, its product and marketing moves of the past 12 months, and the strengths and weaknesses the sources agree on. Finish with a side-by-side comparison table and point out where the sources disagree. Cite sources for every claim.</source>
        <translation>/research quick 年次報告書、決算説明会、報道、求人情報、SNSなど複数の種類の情報源から、Nike、Adidas、New Balanceの情報を集めてください。ブランドごとに、現在の戦略、過去12か月の製品・マーケティングの動き、情報源の見方が一致している強みと弱みをまとめてください。最後に横並びの比較表を作り、情報源によって見方が分かれる点を指摘してください。すべての主張に出典を示してください。</translation>
    </message>
    <message id="PromptPool.DeepResearch.AiAgentsReshapeMarketing.Title">
        <source>How AI Agents are reshaping marketing workflows (next 3 years, global top markets)</source>
        <translation>AIエージェントがマーケティング業務をどう変えるか（今後3年、世界の主要市場）</translation>
    </message>
    <message id="PromptPool.DeepResearch.AiAgentsReshapeMarketing.Prompt">
        <source>/research quick

Research how AI agents will reshape marketing workflows over the next 3 years in the world's top markets (the US, China, Europe, and Japan): (1) which marketing tasks agents already handle today, with real company examples, (2) how team structures and budgets are changing, (3) the tools and platforms leading the shift, (4) the risks and limits marketers report. End with a 3-year outlook and what a marketing team should start doing now. Cite sources for every conclusion.</source>
        <translation>/research quick

今後3年間で、AIエージェントが世界の主要市場（米国、中国、欧州、日本）のマーケティング業務をどう変えていくかを調査してください：(1) エージェントがすでに担っているマーケティング業務と実在企業の事例、(2) チーム体制と予算の変化、(3) この変化をリードするツールとプラットフォーム、(4) マーケターが挙げるリスクと限界。最後に今後3年の見通しと、マーケティングチームがいますぐ始めるべきことをまとめてください。すべての結論に出典を示してください。</translation>
    </message>
    <message id="PromptPool.Swarm.ProjectPlanPerspectives.Title">
        <source>Get 3 expert takes on a sample DTC coffee-subscription launch plan</source>
        <translation>サンプルのDTCコーヒー定期便の立ち上げ計画に、3人の専門家の視点を</translation>
    </message>
    <message id="PromptPool.Swarm.ProjectPlanPerspectives.Prompt">
        <source>/dag Run 3 independent expert reviews, in parallel, of this plan — Launch a DTC coffee-subscription brand in Japan within Q3: ¥3,980/month, Instagram-led acquisition, targeting 5,000 subscribers in 6 months on a ¥20M budget — one per reviewer: (1) a skeptical project manager on execution risks, (2) a product strategist on market fit and priorities, (3) a pragmatic operator on unit economics and feasibility. Each produces its own section flagging the top 2-3 risks.</source>
        <translation>/dag 次の計画について、3人の専門家による独立したレビューを並行して行ってください — 第3四半期中に日本でDTCのコーヒー定期便ブランドを立ち上げる：月額3,980円、Instagram中心の集客、予算2,000万円で6か月後に会員5,000人を目指す — レビュアーは1人1観点：(1) 懐疑的なプロジェクトマネージャーとして実行上のリスク、(2) プロダクト戦略担当として市場適合性と優先順位、(3) 現実的な事業運営者としてユニットエコノミクスと実現可能性。それぞれが独立したセクションで、主なリスクを2〜3個挙げてください。</translation>
    </message>
    <message id="PromptPool.Swarm.GlobalSnsPlatformsAnalysis.Title">
        <source>Analyze the characteristics of major global social media platforms</source>
        <translation>世界の主要SNSプラットフォームの特徴を分析</translation>
    </message>
    <message id="PromptPool.Swarm.GlobalSnsPlatformsAnalysis.Prompt">
        <source>/dag Analyze the major global social media platforms in parallel — one independent research task each for Facebook, Instagram, TikTok, YouTube, X, and LinkedIn — covering monthly active users, core audience, the content formats that perform best, advertising options, and recent algorithm changes. Merge the results into one comparison table and a short guide to which platform fits which marketing goal.</source>
        <translation>/dag 世界の主要SNSプラットフォームを並行して分析してください — Facebook、Instagram、TikTok、YouTube、X、LinkedInについて、それぞれ独立した調査タスクを1つずつ — 月間アクティブユーザー数、中心となるユーザー層、成果が出やすいコンテンツ形式、広告の選択肢、最近のアルゴリズムの変更を調べてください。結果を1つの比較表と、どのマーケティング目的にどのプラットフォームが合うかを示す短いガイドにまとめてください。</translation>
    </message>
    <message id="PromptPool.Swarm.DocumentMultiReview.Title">
        <source>Review a sample product brief as a developer, a marketer, and a finance person</source>
        <translation>サンプルの製品企画書を、開発・マーケティング・財務の立場でレビュー</translation>
    </message>
    <message id="PromptPool.Swarm.DocumentMultiReview.Prompt">
        <source>/dag Review this sample product brief from 3 perspectives in parallel, one independent reviewer each — A smart water bottle that tracks intake and reminds users to drink, priced at ¥6,800, launching online in Japan next spring with an influencer-led campaign — (1) a developer on technical feasibility, scope, and hidden complexity, (2) a marketer on positioning, audience, and the launch plan, (3) a finance person on pricing, margins, and budget risk. Each reviewer writes its own section with its top 3 issues and one concrete suggestion per issue.</source>
        <translation>/dag 次のサンプル製品企画書を、3つの立場から並行してレビューしてください。レビュアーは立場ごとに1人ずつ独立して担当します — 飲んだ量を記録して水分補給を促すスマートボトル、価格6,800円、来春に日本でオンライン発売、インフルエンサー中心のキャンペーンを実施 — (1) 開発者として技術的な実現性、スコープ、見えにくい複雑さ、(2) マーケターとしてポジショニング、ターゲット、発売計画、(3) 財務担当として価格設定、利益率、予算リスク。各レビュアーは独立したセクションで主な課題を3つ挙げ、課題ごとに具体的な提案を1つ示してください。</translation>
    </message>
    <message id="PromptPool.Swarm.CompetitorParallel.Title">
        <source>Compare Shopify, BigCommerce &amp; WooCommerce in parallel (one table)</source>
        <translation>Shopify・BigCommerce・WooCommerceを並行して比較（1つの表に）</translation>
    </message>
    <message id="PromptPool.Swarm.CompetitorParallel.Prompt">
        <source>/dag Research Shopify, BigCommerce, and WooCommerce in parallel - one independent research task per platform - across positioning, pricing, key differentiators, and one notable recent move. Merge everything into a clean comparison table with a short 'what this means for an EC team' paragraph.</source>
        <translation>/dag Shopify、BigCommerce、WooCommerceを並行して調査してください（プラットフォームごとに独立した調査タスクを1つずつ）。ポジショニング、料金、主な差別化ポイント、最近の注目すべき動きを1つずつ調べ、すべてを見やすい1つの比較表にまとめ、「ECチームにとっての意味」を短い段落で添えてください。</translation>
    </message>
    <message id="PromptPool.ComputerControl.Calculator.Title">
        <source>Open Calculator and solve a quick calculation</source>
        <translation>電卓を開いて簡単な計算をする</translation>
    </message>
    <message id="PromptPool.ComputerControl.Calculator.Prompt">
        <source>Open Calculator, calculate (27 × 14) + 86, and leave the final result visible.</source>
        <translation>電卓を開いて (27 × 14) + 86 を計算し、最終結果を表示したままにしてください。</translation>
    </message>
    <message id="PromptPool.ComputerControl.ScreenshotAttention.Title">
        <source>Take a screenshot of my screen and tell me what needs my attention</source>
        <translation>画面のスクリーンショットを撮り、対応が必要なことを教えて</translation>
    </message>
    <message id="PromptPool.ComputerControl.ScreenshotAttention.Prompt">
        <source>Take a screenshot of my screen and look at everything that is open. Tell me what needs my attention right now — unread messages, notifications, errors, deadlines, or anything waiting on me — as a short list ordered by urgency, with one suggested next step for each.</source>
        <translation>画面のスクリーンショットを撮り、開いているものをすべて確認してください。未読メッセージ、通知、エラー、締め切り、自分の対応待ちのものなど、いま対応が必要なことを緊急度の高い順に短いリストにまとめ、それぞれに次の一手を1つ提案してください。</translation>
    </message>
    <message id="PromptPool.ComputerControl.CalendarFocusBlocks.Title">
        <source>Open Calendar, check this week's schedule, and suggest where to add focus blocks</source>
        <translation>カレンダーを開いて今週の予定を確認し、集中タイムを入れる場所を提案</translation>
    </message>
    <message id="PromptPool.ComputerControl.CalendarFocusBlocks.Prompt">
        <source>Open Calendar and look at my schedule for this week. Find the free stretches of at least 90 minutes between meetings and suggest where to add up to 5 focus blocks, mornings first. List each suggested block with its day and time, and point out any day that is too packed to fit one.</source>
        <translation>カレンダーを開いて今週の予定を確認してください。会議の合間にある90分以上の空き時間を探し、午前を優先して最大5つの集中タイムを入れる場所を提案してください。提案するそれぞれの枠を曜日と時刻つきで一覧にし、予定が詰まりすぎて入れられない日があれば指摘してください。</translation>
    </message>
    <message id="PromptPool.LocalFiles.Dadeziz.Title">
        <source>What's on my Desktop?</source>
        <translation>デスクトップには何が入っている？</translation>
    </message>
    <message id="PromptPool.LocalFiles.Dadeziz.Prompt">
        <source>Look through my `~/Desktop` folder and tell me what's in it: the main subfolders and what each one seems to be for, the 10 most recently changed files, and anything that looks unfinished or out of place. Keep it to a short overview I can scan in a minute.</source>
        <translation>`~/Desktop` フォルダの中身を確認して、何が入っているか教えてください：主なサブフォルダとそれぞれの用途の見当、最近変更されたファイル10件、作りかけのものや場違いに見えるもの。1分で目を通せる短い概要にまとめてください。</translation>
    </message>
    <message id="PromptPool.LocalFiles.Downloads.Title">
        <source>Organize my Downloads folder by file type</source>
        <translation>ダウンロードフォルダをファイルの種類別に整理</translation>
    </message>
    <message id="PromptPool.LocalFiles.Downloads.Prompt">
        <source>Organize my `~/Downloads` folder by file type: create subfolders such as Documents, Images, Videos, Audio, Archives, Installers, and Other, and move each file into the matching one. Before moving anything, show me the plan with the number of files per folder, and list any duplicates you find instead of deleting them.</source>
        <translation>`~/Downloads` フォルダをファイルの種類別に整理してください：書類、画像、動画、音声、圧縮ファイル、インストーラー、その他などのサブフォルダを作り、各ファイルを該当するフォルダに移動します。移動する前に、フォルダごとのファイル数を含む整理案を見せてください。重複ファイルが見つかった場合は、削除せずに一覧にしてください。</translation>
    </message>
    <message id="PromptPool.LocalFiles.LargestFiles.Title">
        <source>Find the largest files taking up space on this computer</source>
        <translation>このコンピュータで容量を占めている大きなファイルを探す</translation>
    </message>
    <message id="PromptPool.LocalFiles.LargestFiles.Prompt">
        <source>Find the largest files on this computer — check my home directory, Downloads, Desktop, and Documents folders. List the top 10 by size and flag anything that looks safe to delete or archive.</source>
        <translation>このコンピュータ上の大きなファイルを探してください。ホームディレクトリ、ダウンロード、デスクトップ、書類の各フォルダを確認し、サイズの大きい順に上位10件を一覧にして、削除やアーカイブをしても問題なさそうなものに印をつけてください。</translation>
    </message>
    <message id="PromptPool.LocalFiles.RecentWork.Title">
        <source>Show me what I worked on most recently</source>
        <translation>最近取り組んでいたものを見せて</translation>
    </message>
    <message id="PromptPool.LocalFiles.RecentWork.Prompt">
        <source>Find the files I created or changed in the last 7 days across my home directory, Documents, Downloads, and Desktop folders, skipping hidden and system folders. Group them by project or folder, list the 15 most recent with their times, and give me a one-line summary of what I seem to have been working on.</source>
        <translation>ホームディレクトリ、書類、ダウンロード、デスクトップの各フォルダから、直近7日間に作成または変更したファイルを探してください（隠しフォルダとシステムフォルダは除きます）。プロジェクトやフォルダごとにまとめ、最新の15件を日時つきで一覧にし、最近何に取り組んでいたようかを1行で要約してください。</translation>
    </message>
    <message id="PromptPool.LocalFiles.Trash.Title">
        <source>What's in my Trash, and how much space is it taking?</source>
        <translation>ゴミ箱には何が入っていて、どれくらい容量を使っている？</translation>
    </message>
    <message id="PromptPool.LocalFiles.Trash.Prompt">
        <source>Look in my Trash (`~/.local/share/Trash`) and tell me how much space it takes up in total. List the 10 largest items with their sizes and when they were deleted, and point out anything that looks like it was deleted by mistake. Don't empty it — just report.</source>
        <translation>ゴミ箱（`~/.local/share/Trash`）の中を確認し、全体でどれくらいの容量を使っているか教えてください。サイズの大きい10項目をサイズと削除日時つきで一覧にし、誤って削除したように見えるものがあれば指摘してください。ゴミ箱は空にせず、報告だけしてください。</translation>
    </message>
    <message id="PromptPool.LocalFiles.OldApps.Title">
        <source>Which apps haven't I opened in months?</source>
        <translation>何か月も開いていないアプリは？</translation>
    </message>
    <message id="PromptPool.LocalFiles.OldApps.Prompt">
        <source>Look at the applications installed on this computer and find the ones I haven't opened in the last 3 months. List them with their size and, where you can tell, when they were last used, and mark the ones that look safe to uninstall. Don't remove anything — just report.</source>
        <translation>このコンピュータにインストールされているアプリケーションを調べ、過去3か月間に開いていないものを見つけてください。サイズと、わかる範囲で最後に使った日時をつけて一覧にし、アンインストールしても問題なさそうなものに印をつけてください。何も削除せず、報告だけしてください。</translation>
    </message>
    <message id="ScheduleExample.0">
        <source>Summarize the news and send it to me every morning at 8am</source>
        <translation>毎朝8時にニュースを要約して送って</translation>
    </message>
    <message id="ScheduleExample.1">
        <source>Create a performance report every Monday</source>
        <translation>毎週月曜に成果レポートを作成して</translation>
    </message>
    <message id="ScheduleExample.2">
        <source>Draft social media posts every day at 6pm</source>
        <translation>毎日18時にSNS投稿の下書きを作成して</translation>
    </message>
    <message id="Capability.Preparation.Title">
        <source>Prepare skills for this task</source>
        <translation>このタスク用のスキルを準備</translation>
    </message>
    <message id="Capability.Preparation.Subtitle">
        <source>The agent needs these skills to continue. Install them and it picks up where it left off.</source>
        <translation>エージェントが続行するには、これらのスキルが必要です。インストールすると、中断したところから再開します。</translation>
    </message>
    <message id="Capability.Preparation.Failed">
        <source>The skills could not be installed. Try again, or skip them for now.</source>
        <translation>スキルをインストールできませんでした。もう一度試すか、今回は見送ってください。</translation>
    </message>
    <message id="Capability.Preparation.DismissFailed">
        <source>The recommendation could not be dismissed. Try again.</source>
        <translation>おすすめを閉じられませんでした。もう一度お試しください。</translation>
    </message>
    <message id="Capability.Preparation.InstallAndContinue">
        <source>Install and continue</source>
        <translation>インストールして続行</translation>
    </message>
    <message id="Capability.Preparation.Installing">
        <source>Installing skills…</source>
        <translation>スキルをインストール中…</translation>
    </message>
    <message id="Capability.Preparation.Dismissing">
        <source>Dismissing…</source>
        <translation>閉じています…</translation>
    </message>
    <message id="Capability.Preparation.SourceLine">
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="Later">
        <source>Later</source>
        <translation>あとで</translation>
    </message>
    <message id="Official">
        <source>Official</source>
        <translation>公式</translation>
    </message>
    <message id="Skills.Save.SavedFormat">
        <source>Saved skill “%1”</source>
        <translation>スキル「%1」を保存しました</translation>
    </message>
    <message id="Skills.Save.Error.MalformedExisting">
        <source>The installed skill with this name is damaged and cannot be updated.</source>
        <translation>この名前のインストール済みスキルが壊れているため、更新できません。</translation>
    </message>
    <message id="Skills.Save.Error.Builtin">
        <source>Built-in skills cannot be changed.</source>
        <translation>組み込みスキルは変更できません。</translation>
    </message>
    <message id="Skills.Save.Error.Failed">
        <source>Couldn't save the skill: %1</source>
        <translation>スキルを保存できませんでした: %1</translation>
    </message>
    <message id="Skills.Secrets.SavedFormat">
        <source>Saved the secrets of “%1”</source>
        <translation>「%1」のシークレットを保存しました</translation>
    </message>
    <message id="Skills.Secrets.SaveFailedFormat">
        <source>Couldn't save the secrets of “%1”: %2</source>
        <translation>「%1」のシークレットを保存できませんでした: %2</translation>
    </message>
    <message id="Skills.Upload.Error.TooLarge">
        <source>The ZIP file is larger than 50 MB.</source>
        <translation>ZIP ファイルが 50 MB を超えています。</translation>
    </message>
    <message id="Skills.Upload.Error.InvalidFormat">
        <source>This ZIP file is not a valid skill.</source>
        <translation>この ZIP ファイルは有効なスキルではありません。</translation>
    </message>
    <message id="Skills.Upload.Error.Builtin">
        <source>A built-in skill has this name and cannot be replaced.</source>
        <translation>この名前の組み込みスキルは置き換えられません。</translation>
    </message>
    <message id="Skills.Upload.Error.Failed">
        <source>The skill could not be uploaded.</source>
        <translation>スキルをアップロードできませんでした。</translation>
    </message>
    <message id="Skills.Upload.InstalledFormat">
        <source>Installed skill “%1”</source>
        <translation>スキル「%1」をインストールしました</translation>
    </message>
    <message id="Skills.Toast.Error.InvalidName">
        <source>This skill name is not valid.</source>
        <translation>このスキル名は無効です。</translation>
    </message>
    <message id="Skills.Toast.Error.SecurityBlocked">
        <source>The security scan blocked this skill.</source>
        <translation>セキュリティスキャンによりこのスキルはブロックされました。</translation>
    </message>
    <message id="Skills.Toast.Error.NotInCatalog">
        <source>This skill is no longer in the catalogue.</source>
        <translation>このスキルはカタログにありません。</translation>
    </message>
    <message id="Skills.Toast.Error.Malformed">
        <source>This skill's package is damaged.</source>
        <translation>このスキルのパッケージが壊れています。</translation>
    </message>
    <message id="Skills.Toast.Error.InternalError">
        <source>The engine ran into an error while installing.</source>
        <translation>インストール中にエンジンでエラーが発生しました。</translation>
    </message>
    <message id="Skills.Toast.Error.UpstreamFailure">
        <source>The skill registry could not be reached.</source>
        <translation>スキルレジストリに接続できませんでした。</translation>
    </message>
    <message id="Skills.Toast.Error.RegistryOffline">
        <source>The skill registry is offline. Try again later.</source>
        <translation>スキルレジストリはオフラインです。しばらくしてから再試行してください。</translation>
    </message>
    <message id="Skills.New.SwitchTemplate.Title">
        <source>Replace what you entered?</source>
        <translation>入力内容を置き換えますか？</translation>
    </message>
    <message id="Skills.New.SwitchTemplate.Message">
        <source>Switching the starting point replaces the name, description and prompt you entered.</source>
        <translation>開始点を切り替えると、入力した名前、説明、プロンプトが置き換えられます。</translation>
    </message>
    <message id="Skills.New.SwitchTemplate.Confirm">
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message id="Skills.Upload.Conflict.Title">
        <source>A skill with this name exists</source>
        <translation>同じ名前のスキルがあります</translation>
    </message>
    <message id="Skills.Upload.Conflict.Message">
        <source>A skill named “%1” is already installed. Overwrite it, or compare the two versions?</source>
        <translation>「%1」という名前のスキルは既にインストールされています。上書きしますか、それとも 2 つのバージョンを比較しますか？</translation>
    </message>
    <message id="Skills.Upload.Conflict.Overwrite">
        <source>Overwrite</source>
        <translation>上書き</translation>
    </message>
    <message id="Skills.Upload.Conflict.Compare">
        <source>Compare</source>
        <translation>比較</translation>
    </message>
    <message id="Skills.Upload.Conflict.Cancel">
        <source>Keep the installed one</source>
        <translation>インストール済みのものを残す</translation>
    </message>
    <message id="New Skill">
        <source>New Skill</source>
        <translation>新しいスキル</translation>
    </message>
    <message id="Pick a starting point — you can customize everything later.">
        <source>Pick a starting point — you can customize everything later.</source>
        <translation>開始点を選んでください。内容はあとからすべて変更できます。</translation>
    </message>
    <message id="Start from scratch">
        <source>Start from scratch</source>
        <translation>最初から作成</translation>
    </message>
    <message id="Drag &amp; drop a ZIP file, or click to browse">
        <source>Drag &amp; drop a ZIP file, or click to browse</source>
        <translation>ZIP ファイルをドラッグ＆ドロップ、またはクリックして選択</translation>
    </message>
    <message id="No consecutive hyphens allowed">
        <source>No consecutive hyphens allowed</source>
        <translation>ハイフンを連続して使うことはできません</translation>
    </message>
    <message id="Lowercase letters, numbers, and hyphens only (cannot end with hyphen)">
        <source>Lowercase letters, numbers, and hyphens only (cannot end with hyphen)</source>
        <translation>小文字、数字、ハイフンのみ使用できます（ハイフンで終わることはできません）</translation>
    </message>
    <message id="Skills.Editor.Name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="e.g. my-workflow">
        <source>e.g. my-workflow</source>
        <translation>例: my-workflow</translation>
    </message>
    <message id="Skills.Editor.Description">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="One-line summary of what this skill does">
        <source>One-line summary of what this skill does</source>
        <translation>このスキルでできることを 1 行で</translation>
    </message>
    <message id="Skills.Editor.Prompt">
        <source>Prompt</source>
        <translation>プロンプト</translation>
    </message>
    <message id="Skills.Editor.Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="Skills.Editor.EditTitleFormat">
        <source>Edit %1</source>
        <translation>%1 を編集</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="Session.Share.Action.Close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="Conversation.Reply.ComposerPlaceholder">
        <source>Add more context, or just send…</source>
        <translation>補足があれば入力、なければそのまま送信…</translation>
    </message>
    <message id="Add direction…">
        <source>Add direction…</source>
        <translation>指示を追加…</translation>
    </message>
    <message id="Recalling episodic memory">
        <source>Recalling episodic memory</source>
        <translation>情景記憶を呼び出し中</translation>
    </message>
    <message id="running…">
        <source>running…</source>
        <translation>実行中…</translation>
    </message>
    <message id="denied">
        <source>denied</source>
        <translation>拒否されました</translation>
    </message>
    <message id="%lld/%lld tasks">
        <source>%lld/%lld tasks</source>
        <translation>%lld/%lld タスク</translation>
    </message>
    <message id="Still thinking… (%llds idle)">
        <source>Still thinking… (%llds idle)</source>
        <translation>まだ考え中…（%lld秒アイドル）</translation>
    </message>
    <message id="Retrying… (attempt %lld)">
        <source>Retrying… (attempt %lld)</source>
        <translation>再試行中…（%lld回目）</translation>
    </message>
    <message id="Agent stalled — tap Stop if needed">
        <source>Agent stalled — tap Stop if needed</source>
        <translation>エージェントが停滞しています — 必要なら停止してください</translation>
    </message>
    <message id="Tidying context…">
        <source>Tidying context…</source>
        <translation>コンテキストを整理中…</translation>
    </message>
    <message id="Conversation.Branch.Toast">
        <source>New chat created with context</source>
        <translation>コンテキストを引き継いだ新しいチャットを作成しました</translation>
    </message>
    <message id="Choose a project folder for this session">
        <source>Choose a project folder for this session</source>
        <translation>このセッションのプロジェクトフォルダを選択</translation>
    </message>
    <message id="Select">
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message id="Composer.ProjectFolder.SetDefaultFolderMissing">
        <source>This folder no longer exists, so it can&apos;t be the agent&apos;s default.</source>
        <translation>このフォルダは存在しないため、エージェントのデフォルトに設定できません。</translation>
    </message>
    <message id="Composer.ProjectFolder.SetDefaultFailed">
        <source>Couldn&apos;t save this folder as the agent&apos;s default.</source>
        <translation>このフォルダをエージェントのデフォルトとして保存できませんでした。</translation>
    </message>
    <message id="Project folder switched to %1">
        <source>Project folder switched to %1</source>
        <translation>プロジェクトフォルダを %1 に切り替えました</translation>
    </message>
    <message id="Resources.Toast.ImageCopied">
        <source>Image copied</source>
        <translation>画像をコピーしました</translation>
    </message>
    <message id="Resources.Toast.URLCopied">
        <source>Link copied</source>
        <translation>リンクをコピーしました</translation>
    </message>
    <message id="TaskStatus.NeedsApproval">
        <source>Needs approval</source>
        <translation>承認待ち</translation>
    </message>
    <message id="TaskStatus.NeedsInput">
        <source>Needs input</source>
        <translation>入力待ち</translation>
    </message>
    <message id="TaskStatus.Failed">
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message id="TaskStatus.Running">
        <source>Running</source>
        <translation>実行中</translation>
    </message>
    <message id="TaskStatus.Queued">
        <source>Queued</source>
        <translation>待機中</translation>
    </message>
    <message id="TaskStatus.ReadyForReview">
        <source>Ready for review</source>
        <translation>レビュー待ち</translation>
    </message>
    <message id="TaskStatus.Scheduled">
        <source>Scheduled</source>
        <translation>スケジュール済み</translation>
    </message>
    <message id="TaskStatus.Completed">
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message id="%@ wants to run:">
        <source>%@ wants to run:</source>
        <translation>%@ が実行しようとしています:</translation>
    </message>
    <message id="Allow Once">
        <source>Allow Once</source>
        <translation>今回のみ許可</translation>
    </message>
    <message id="Always Allow">
        <source>Always Allow</source>
        <translation>常に許可</translation>
    </message>
    <message id="Deny">
        <source>Deny</source>
        <translation>拒否</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="Always Allow &amp; Continue">
        <source>Always Allow &amp; Continue</source>
        <translation>常に許可して続行</translation>
    </message>
    <message id="Allow Vantor to use apps on this computer?">
        <source>Allow Vantor to use apps on this computer?</source>
        <translation>Vantor にこのコンピューターのアプリの使用を許可しますか？</translation>
    </message>
    <message id="This applies to all agents and automated tasks. Protected apps remain blocked, and consequential actions still require confirmation.">
        <source>This applies to all agents and automated tasks. Protected apps remain blocked, and consequential actions still require confirmation.</source>
        <translation>すべてのエージェントと自動タスクに適用されます。保護されたアプリは引き続きブロックされ、重要な操作には引き続き確認が必要です。</translation>
    </message>
    <message id="· %@">
        <source>· %1</source>
        <translation>· %1</translation>
    </message>
    <message id="Connecting to server…">
        <source>Connecting to server…</source>
        <translation>サーバーに接続しています…</translation>
    </message>
    <message id="Cannot connect to server">
        <source>Cannot connect to server</source>
        <translation>サーバーに接続できません</translation>
    </message>
    <message id="Check your endpoint URL and API key, or verify the server is reachable.">
        <source>Check your endpoint URL and API key, or verify the server is reachable.</source>
        <translation>エンドポイント URL と API キーを確認するか、サーバーに到達できるか確かめてください。</translation>
    </message>
    <message id="Reconfig">
        <source>Reconfig</source>
        <translation>再設定</translation>
    </message>
    <message id="App.Sheet.Continue">
        <source>Continue</source>
        <translation>続ける</translation>
    </message>
    <message id="App.Sheet.Skip">
        <source>Skip</source>
        <translation>スキップ</translation>
    </message>
    <message id="App.SetupSheet.Title">
        <source>Server setup</source>
        <translation>サーバー設定</translation>
    </message>
    <message id="App.SetupSheet.Message">
        <source>Setting the server's address and API key here is not available yet. Continue restarts the engine with its current settings.</source>
        <translation>ここでのサーバーのアドレスと API キーの設定はまだ使えません。「続ける」を押すと、現在の設定のままエンジンを再起動します。</translation>
    </message>
    <message id="App.PermissionsSheet.Title">
        <source>Permissions</source>
        <translation>権限</translation>
    </message>
    <message id="App.PermissionsSheet.Message">
        <source>Checking the permissions the agents need is not available yet.</source>
        <translation>エージェントに必要な権限の確認はまだ使えません。</translation>
    </message>
    <message id="App.BrowserSetupSheet.Title">
        <source>Browser automation</source>
        <translation>ブラウザの自動操作</translation>
    </message>
    <message id="App.BrowserSetupSheet.Message">
        <source>Setting up browser automation is not available yet.</source>
        <translation>ブラウザの自動操作の設定はまだ使えません。</translation>
    </message>
    <message id="App.SignIn.Required">
        <source>Sign in to continue.</source>
        <translation>続けるにはサインインしてください。</translation>
    </message>
    <message id="App.WhatsNewSheet.Title">
        <source>What's new</source>
        <translation>新機能</translation>
    </message>
    <message id="App.WhatsNewSheet.Message">
        <source>The notes of this release.</source>
        <translation>このリリースの変更点です。</translation>
    </message>
    <message id="Hide Browser">
        <source>Hide Browser</source>
        <translation>ブラウザを隠す</translation>
    </message>
    <message id="Show Browser">
        <source>Show Browser</source>
        <translation>ブラウザを表示</translation>
    </message>
    <message id="WorkPlan.Title">
        <source>Work plan</source>
        <translation>作業計画</translation>
    </message>
    <message id="WorkPlan.Accessibility.ToggleHint">
        <source>Shows or hides the steps of the plan</source>
        <translation>計画のステップを表示または非表示にします</translation>
    </message>
    <message id="WorkPlan.Accessibility.Summary">
        <source>Work plan, %1 of %2 steps complete</source>
        <translation>作業計画、%2 ステップ中 %1 ステップ完了</translation>
    </message>
    <message id="WorkPlan.Status.Completed">
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message id="WorkPlan.Status.InProgress">
        <source>In progress</source>
        <translation>進行中</translation>
    </message>
    <message id="WorkPlan.Status.Pending">
        <source>Pending</source>
        <translation>未着手</translation>
    </message>
    <message id="Scroll to bottom">
        <source>Scroll to bottom</source>
        <translation>最下部へスクロール</translation>
    </message>
    <message id="Resets %1">
        <source>Resets %1</source>
        <translation>%1にリセット</translation>
    </message>
    <message id="View Plans">
        <source>View Plans</source>
        <translation>プランを見る</translation>
    </message>
    <message id="Credit balance exhausted">
        <source>Credit balance exhausted</source>
        <translation>クレジット残高がなくなりました</translation>
    </message>
    <message id="Purchase credits to continue.">
        <source>Purchase credits to continue.</source>
        <translation>続けるにはクレジットを購入してください。</translation>
    </message>
    <message id="Buy Credits">
        <source>Buy Credits</source>
        <translation>クレジットを購入</translation>
    </message>
    <message id="Chat.Banner.Dismiss">
        <source>Dismiss</source>
        <translation>閉じる</translation>
    </message>
    <message id="%lld/%lld">
        <source>%lld/%lld</source>
        <translation>%lld/%lld</translation>
    </message>
    <message id="Chat.Search.Previous">
        <source>Previous match</source>
        <translation>前の一致</translation>
    </message>
    <message id="Chat.Search.Next">
        <source>Next match</source>
        <translation>次の一致</translation>
    </message>
    <message id="Chat.Search.Dismiss">
        <source>End search</source>
        <translation>検索を終了</translation>
    </message>
    <message id="Configure this agent">
        <source>Configure this agent</source>
        <translation>このエージェントを設定</translation>
    </message>
    <message id="Session.Share.Button">
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message id="TaskInspector.Title">
        <source>Task Inspector</source>
        <translation>タスクインスペクタ</translation>
    </message>
    <message id="TaskInspector.Toolbar.Toggle.Help">
        <source>Show or hide the task inspector (Ctrl+Shift+R)</source>
        <translation>タスクインスペクタの表示/非表示 (Ctrl+Shift+R)</translation>
    </message>
    <message id="menubar.home">
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message id="menubar.voice.start">
        <source>Start Voice Call</source>
        <translation>音声通話を開始</translation>
    </message>
    <message id="menubar.voice.stop">
        <source>End Voice Call</source>
        <translation>音声通話を終了</translation>
    </message>
    <message id="menubar.voice.oncall">
        <source>On call</source>
        <translation>通話中</translation>
    </message>
    <message id="meeting.menubar.start">
        <source>Record Meeting</source>
        <translation>会議を録音</translation>
    </message>
    <message id="meeting.menubar.stop">
        <source>Stop Recording</source>
        <translation>録音を停止</translation>
    </message>
    <message id="meeting.menubar.finalizing">
        <source>Finishing Recording…</source>
        <translation>録音を仕上げています…</translation>
    </message>
    <message id="meeting.menubar.unavailable.capture">
        <source>Meeting Recording Unavailable</source>
        <translation>会議の録音は利用できません</translation>
    </message>
    <message id="settings.island.show">
        <source>Show Island</source>
        <translation>アイランドを表示</translation>
    </message>
    <message id="settings.island.display">
        <source>Island display</source>
        <translation>アイランドを表示するディスプレイ</translation>
    </message>
    <message id="settings.island.display.auto">
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message id="settings.island.sounds">
        <source>Island sounds</source>
        <translation>アイランドのサウンド</translation>
    </message>
    <message id="settings.island.hideCompletionNotifications">
        <source>Hide completion notifications while the island is shown</source>
        <translation>アイランド表示中は完了通知を表示しない</translation>
    </message>
    <message id="Quick panel hotkey:">
        <source>Quick panel hotkey:</source>
        <translation>クイックパネルのショートカット:</translation>
    </message>
    <message id="Restart to update">
        <source>Restart to update</source>
        <translation>再起動してアップデート</translation>
    </message>
    <message id="Vantor Engine is running">
        <source>Vantor Engine is running</source>
        <translation>Vantor Engine は動作中です</translation>
    </message>
    <message id="Vantor Engine starting…">
        <source>Vantor Engine starting…</source>
        <translation>Vantor Engine を起動しています…</translation>
    </message>
    <message id="menubar.version">
        <source>v%1</source>
        <translation>v%1</translation>
    </message>
    <message id="Sessions.DraftTag">
        <source>Draft</source>
        <translation>下書き</translation>
    </message>
    <message id="Sessions.ScheduledTag">
        <source>Scheduled</source>
        <translation>スケジュール</translation>
    </message>
    <message id="Sessions.Pin">
        <source>Pin</source>
        <translation>ピン留め</translation>
    </message>
    <message id="Sessions.Unpin">
        <source>Unpin</source>
        <translation>ピン留めを外す</translation>
    </message>
    <message id="Sessions.Favorite">
        <source>Favorite</source>
        <translation>お気に入りに追加</translation>
    </message>
    <message id="Sessions.Unfavorite">
        <source>Remove from Favorites</source>
        <translation>お気に入りから外す</translation>
    </message>
    <message id="Sessions.Rename">
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message id="Sessions.Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="Projects.Session.Move">
        <source>Move to Project…</source>
        <translation>プロジェクトに移動…</translation>
    </message>
    <message id="Sidebar.Project.Pin">
        <source>Pin Folder</source>
        <translation>フォルダをピン留め</translation>
    </message>
    <message id="Sidebar.Project.Unpin">
        <source>Unpin Folder</source>
        <translation>フォルダのピン留めを外す</translation>
    </message>
    <message id="Sidebar.Project.NewSession">
        <source>New Session Here</source>
        <translation>ここで新しいセッション</translation>
    </message>
    <message id="Sidebar.Project.ShowInFinder">
        <source>Show in File Manager</source>
        <translation>ファイルマネージャで表示</translation>
    </message>
    <message id="Sidebar.QuickSwitch.Badge.%lld">
        <source>Quick switch %lld</source>
        <translation>クイック切り替え %lld</translation>
    </message>
    <message id="Home.Title">
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message id="MemoryAtlas.Title">
        <source>Memory Atlas</source>
        <translation>メモリーアトラス</translation>
    </message>
    <message id="Projects.Title">
        <source>Projects</source>
        <translation>プロジェクト</translation>
    </message>
    <message id="CommandPalette.NewTask.Subtitle">
        <source>Start a new task with an agent</source>
        <translation>エージェントと新しいタスクを始める</translation>
    </message>
    <message id="CommandPalette.Home.Subtitle">
        <source>Go to the home page</source>
        <translation>ホームに移動</translation>
    </message>
    <message id="CommandPalette.Tasks.Subtitle">
        <source>Show your tasks</source>
        <translation>タスクを表示</translation>
    </message>
    <message id="CommandPalette.Schedules.Subtitle">
        <source>Manage scheduled tasks</source>
        <translation>スケジュールされたタスクを管理</translation>
    </message>
    <message id="CommandPalette.Projects.Subtitle">
        <source>Browse your projects</source>
        <translation>プロジェクトを見る</translation>
    </message>
    <message id="CommandPalette.Artifacts.Subtitle">
        <source>Files your agents published</source>
        <translation>エージェントが公開したファイル</translation>
    </message>
    <message id="CommandPalette.MemoryAtlas.Subtitle">
        <source>Explore what your agents remember</source>
        <translation>エージェントが覚えていることを探る</translation>
    </message>
    <message id="CommandPalette.Customize.Subtitle">
        <source>Agents, skills and connectors</source>
        <translation>エージェント、スキル、コネクタ</translation>
    </message>
    <message id="CommandPalette.Settings.Subtitle">
        <source>Open the settings</source>
        <translation>設定を開く</translation>
    </message>
    <message id="CommandPalette.SearchTasks.Format">
        <source>Search tasks for “%1”</source>
        <translation>「%1」でタスクを検索</translation>
    </message>
    <message id="CommandPalette.SearchTasks.Subtitle">
        <source>Find tasks whose messages contain this text</source>
        <translation>メッセージにこのテキストを含むタスクを探す</translation>
    </message>
    <message id="Shell.MeetingLink.Title">
        <source>Start a meeting recording?</source>
        <translation>会議の録音を開始しますか？</translation>
    </message>
    <message id="Shell.MeetingLink.Message">
        <source>A link asked to start recording a meeting.</source>
        <translation>リンクから会議の録音を開始するよう求められました。</translation>
    </message>
    <message id="Meetings">
        <source>Meetings</source>
        <translation>会議</translation>
    </message>
    <message id="Customize">
        <source>Customize</source>
        <translation>カスタマイズ</translation>
    </message>
    <message id="Agents">
        <source>Agents</source>
        <translation>エージェント</translation>
    </message>
    <message id="Artifacts">
        <source>Artifacts</source>
        <translation>成果物</translation>
    </message>
    <message id="Skills">
        <source>Skills</source>
        <translation>スキル</translation>
    </message>
    <message id="Schedules">
        <source>Schedules</source>
        <translation>スケジュール</translation>
    </message>
    <message id="Connectors">
        <source>Connectors</source>
        <translation>コネクタ</translation>
    </message>
    <message id="Browser">
        <source>Browser</source>
        <translation>ブラウザ</translation>
    </message>
    <message id="MCP Servers">
        <source>MCP Servers</source>
        <translation>MCP サーバー</translation>
    </message>
    <message id="General">
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message id="Advanced">
        <source>Advanced</source>
        <translation>詳細</translation>
    </message>
    <message id="Permissions">
        <source>Permissions</source>
        <translation>権限</translation>
    </message>
    <message id="Plans &amp; Billing">
        <source>Plans &amp; Billing</source>
        <translation>プランと請求</translation>
    </message>
    <message id="Voice">
        <source>Voice</source>
        <translation>音声</translation>
    </message>
    <message id="Meeting settings">
        <source>Meeting settings</source>
        <translation>会議の設定</translation>
    </message>
    <message id="Remote Control">
        <source>Remote Control</source>
        <translation>リモート操作</translation>
    </message>
    <message id="Task">
        <source>Task</source>
        <translation>タスク</translation>
    </message>
    <message id="Search">
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message id="Action">
        <source>Action</source>
        <translation>アクション</translation>
    </message>
    <message id="Create">
        <source>Create</source>
        <translation>作成</translation>
    </message>
    <message id="Start or review meeting notes">
        <source>Start or review meeting notes</source>
        <translation>会議メモを始める・見返す</translation>
    </message>
    <message id="Search tasks, agents, and actions…">
        <source>Search tasks, agents, and actions…</source>
        <translation>タスク、エージェント、アクションを検索…</translation>
    </message>
    <message id="No results">
        <source>No results</source>
        <translation>結果がありません</translation>
    </message>
    <message id="Account">
        <source>Account</source>
        <translation>アカウント</translation>
    </message>
    <message id="Sign Out">
        <source>Sign Out</source>
        <translation>サインアウト</translation>
    </message>
    <message id="Edit display name">
        <source>Edit display name</source>
        <translation>表示名を編集</translation>
    </message>
    <message id="Sign out of Vantor Dadeziz?">
        <source>Sign out of Vantor Dadeziz?</source>
        <translation>Vantor Dadeziz からサインアウトしますか？</translation>
    </message>
    <message id="You will need to sign in again to use the app.">
        <source>You will need to sign in again to use the app.</source>
        <translation>アプリを使うには再度サインインが必要です。</translation>
    </message>
    <message id="Settings">
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message id="Get Help">
        <source>Get Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message id="What's New">
        <source>What's New</source>
        <translation>新機能</translation>
    </message>
    <message id="View plans">
        <source>View plans</source>
        <translation>プランを見る</translation>
    </message>
    <message id="Log out">
        <source>Log out</source>
        <translation>ログアウト</translation>
    </message>
    <message id="Unsaved Changes">
        <source>Unsaved Changes</source>
        <translation>未保存の変更</translation>
    </message>
    <message id="You have unsaved changes. Discard them?">
        <source>You have unsaved changes. Discard them?</source>
        <translation>保存されていない変更があります。破棄しますか？</translation>
    </message>
    <message id="Discard">
        <source>Discard</source>
        <translation>破棄</translation>
    </message>
    <message id="Start">
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message id="Watching your entire home directory is not recommended">
        <source>Watching your entire home directory is not recommended</source>
        <translation>ホームディレクトリ全体の監視はおすすめしません</translation>
    </message>
    <message id="Watching the root filesystem is not recommended">
        <source>Watching the root filesystem is not recommended</source>
        <translation>ルートファイルシステムの監視はおすすめしません</translation>
    </message>
    <message id="This folder may contain many projects — point to a specific project instead">
        <source>This folder may contain many projects — point to a specific project instead</source>
        <translation>このフォルダには多くのプロジェクトが含まれている可能性があります。特定のプロジェクトを指定してください</translation>
    </message>
    <message id="Auth.SignIn.Title">
        <source>Sign in</source>
        <translation>サインイン</translation>
    </message>
    <message id="Auth.SignUp.Email">
        <source>Email</source>
        <translation>メールアドレス</translation>
    </message>
    <message id="Auth.SignUp.Password">
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message id="Auth.SignIn.Forgot">
        <source>Forgot password?</source>
        <translation>パスワードをお忘れですか？</translation>
    </message>
    <message id="Auth.SignIn.CapsLockOn">
        <source>Caps Lock is on</source>
        <translation>Caps Lock がオンです</translation>
    </message>
    <message id="Auth.SignIn.Error.BadCredentials">
        <source>Incorrect email or password.</source>
        <translation>メールアドレスまたはパスワードが正しくありません。</translation>
    </message>
    <message id="Auth.SignIn.Submit">
        <source>Sign in</source>
        <translation>サインイン</translation>
    </message>
    <message id="Auth.SignIn.NoAccount">
        <source>Don't have an account? Sign up</source>
        <translation>アカウントをお持ちでない方は登録</translation>
    </message>
    <message id="Auth.SignIn.EmailPlaceholder">
        <source>you@example.com</source>
        <translation>you@example.com</translation>
    </message>
    <message id="Auth.Error.RateLimit">
        <source>Too many attempts. Please wait a moment and try again.</source>
        <translation>試行回数が多すぎます。しばらく待ってからもう一度お試しください。</translation>
    </message>
    <message id="Auth.Error.Network">
        <source>Cannot reach the local engine. Check that it is running and try again.</source>
        <translation>ローカルエンジンに接続できません。起動しているか確認して、もう一度お試しください。</translation>
    </message>
    <message id="Auth.Error.Server">
        <source>The server had a problem. Please try again later.</source>
        <translation>サーバーで問題が発生しました。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="Auth.Error.KeychainOrBootstrap">
        <source>Your account key could not be stored or prepared. Please try again.</source>
        <translation>アカウントのキーを保存または準備できませんでした。もう一度お試しください。</translation>
    </message>
    <message id="Auth.Error.Generic">
        <source>Something went wrong. Please try again.</source>
        <translation>問題が発生しました。もう一度お試しください。</translation>
    </message>
    <message id="Auth.Forgot.Title">
        <source>Reset your password</source>
        <translation>パスワードの再設定</translation>
    </message>
    <message id="Auth.Forgot.Body">
        <source>Enter the email address of your account and we will send you a link to reset your password.</source>
        <translation>アカウントのメールアドレスを入力すると、パスワード再設定用のリンクをお送りします。</translation>
    </message>
    <message id="Auth.Forgot.Submit">
        <source>Send reset link</source>
        <translation>再設定リンクを送信</translation>
    </message>
    <message id="Auth.Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="Auth.Loading.SigningIn">
        <source>Signing in…</source>
        <translation>サインインしています…</translation>
    </message>
    <message id="Auth.Loading.BootstrappingKey">
        <source>Preparing your account…</source>
        <translation>アカウントを準備しています…</translation>
    </message>
    <message id="Vantor Dadeziz">
        <source>Vantor Dadeziz</source>
        <translation>Vantor Dadeziz</translation>
    </message>
    <message id="Auth.Welcome.Subtitle">
        <source>Your agents, on your desktop</source>
        <translation>デスクトップで使えるあなたのエージェント</translation>
    </message>
    <message id="Auth.Welcome.SignInGoogle">
        <source>Continue with Google</source>
        <translation>Google で続ける</translation>
    </message>
    <message id="Auth.Welcome.SignInEmail">
        <source>Sign in with email</source>
        <translation>メールでサインイン</translation>
    </message>
    <message id="Auth.Welcome.CreateAccount">
        <source>Create an account</source>
        <translation>アカウントを作成</translation>
    </message>
    <message id="Auth.Welcome.TermsOfService">
        <source>By continuing, you agree to the Terms of Service and the Privacy Policy.</source>
        <translation>続行すると、利用規約とプライバシーポリシーに同意したことになります。</translation>
    </message>
    <message id="Waiting for authentication…">
        <source>Waiting for authentication…</source>
        <translation>認証を待っています…</translation>
    </message>
    <message id="Sign in to get started">
        <source>Sign in to get started</source>
        <translation>サインインして始めましょう</translation>
    </message>
    <message id="Sign in with Google">
        <source>Sign in with Google</source>
        <translation>Google でサインイン</translation>
    </message>
    <message id="By signing in, you agree to the Terms of Service">
        <source>By signing in, you agree to the Terms of Service</source>
        <translation>サインインすると、利用規約に同意したことになります</translation>
    </message>
    <message id="Auth.SignUp.Title">
        <source>Create your account</source>
        <translation>アカウントを作成</translation>
    </message>
    <message id="Auth.SignUp.FullName">
        <source>Full name</source>
        <translation>氏名</translation>
    </message>
    <message id="Auth.SignUp.PasswordConfirm">
        <source>Confirm password</source>
        <translation>パスワード(確認)</translation>
    </message>
    <message id="Auth.SignUp.ShowPassword">
        <source>Show password</source>
        <translation>パスワードを表示</translation>
    </message>
    <message id="Auth.SignUp.HidePassword">
        <source>Hide password</source>
        <translation>パスワードを隠す</translation>
    </message>
    <message id="Auth.SignUp.Error.WeakPassword">
        <source>This password is too weak.</source>
        <translation>このパスワードは弱すぎます。</translation>
    </message>
    <message id="Auth.SignUp.PasswordMismatch">
        <source>The passwords do not match.</source>
        <translation>パスワードが一致しません。</translation>
    </message>
    <message id="Auth.SignUp.Submit">
        <source>Create account</source>
        <translation>アカウントを作成</translation>
    </message>
    <message id="Auth.SignIn.NoAccount.HaveAccount">
        <source>Already have an account? Sign in</source>
        <translation>アカウントをお持ちですか？サインイン</translation>
    </message>
    <message id="Auth.SignUp.Error.EmailTaken">
        <source>This email is already registered.</source>
        <translation>このメールアドレスは登録済みです。</translation>
    </message>
    <message id="Auth.SignUp.GoToSignIn">
        <source>Sign in instead</source>
        <translation>サインインする</translation>
    </message>
    <message id="Auth.SignUp.Error.InvalidEmail">
        <source>Enter a valid email address.</source>
        <translation>有効なメールアドレスを入力してください。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.Hint">
        <source>At least 8 characters, with a letter and a number or symbol.</source>
        <translation>8 文字以上で、文字と数字または記号を含めてください。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.TooShort">
        <source>Too short: use at least 8 characters.</source>
        <translation>短すぎます。8 文字以上にしてください。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.MissingLetter">
        <source>Add at least one letter.</source>
        <translation>文字を 1 つ以上含めてください。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.MissingDigit">
        <source>Add a number or a symbol.</source>
        <translation>数字または記号を含めてください。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.OK">
        <source>Good password.</source>
        <translation>良いパスワードです。</translation>
    </message>
    <message id="Auth.SignUp.Password.Strength.Strong">
        <source>Strong password.</source>
        <translation>強力なパスワードです。</translation>
    </message>
    <message id="Auth.CheckEmail.Verify.Title">
        <source>Check your email</source>
        <translation>メールを確認してください</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Title">
        <source>Check your email</source>
        <translation>メールを確認してください</translation>
    </message>
    <message id="Auth.CheckEmail.Verify.Body">
        <source>We sent a confirmation link to %1. Open it to activate your account.</source>
        <translation>%1 に確認リンクを送信しました。リンクを開いてアカウントを有効にしてください。</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Body">
        <source>We sent a password reset link to %1. Follow it to choose a new password.</source>
        <translation>%1 にパスワード再設定リンクを送信しました。リンクから新しいパスワードを設定してください。</translation>
    </message>
    <message id="Auth.CheckEmail.Verify.Expiry">
        <source>The link expires in 24 hours.</source>
        <translation>リンクの有効期限は 24 時間です。</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Expiry">
        <source>The link expires in 1 hour.</source>
        <translation>リンクの有効期限は 1 時間です。</translation>
    </message>
    <message id="Auth.OpenMailApp">
        <source>Open mail app</source>
        <translation>メールアプリを開く</translation>
    </message>
    <message id="Auth.CheckEmail.Resend.Button">
        <source>Resend email</source>
        <translation>メールを再送信</translation>
    </message>
    <message id="Auth.CheckEmail.Resend.Cooldown">
        <source>Resend in %1 s</source>
        <translation>%1 秒後に再送信</translation>
    </message>
    <message id="Auth.CheckEmail.Resend.Toast">
        <source>Verification email sent again.</source>
        <translation>確認メールを再送信しました。</translation>
    </message>
    <message id="Auth.CheckEmail.Reset.Continue">
        <source>Continue to sign in</source>
        <translation>サインインへ進む</translation>
    </message>
    <message id="Auth.CheckEmail.VerifiedQuestion">
        <source>Already confirmed?</source>
        <translation>確認済みですか？</translation>
    </message>
    <message id="Auth.CheckEmail.ContinueVerify">
        <source>I&apos;ve confirmed, sign in</source>
        <translation>確認しました、サインインする</translation>
    </message>
    <message id="Channel.All">
        <source>All channels</source>
        <translation>すべてのチャネル</translation>
    </message>
    <message id="Channel.Favorites">
        <source>Favorites</source>
        <translation>お気に入り</translation>
    </message>
    <message id="Channel.Scheduled">
        <source>Scheduled</source>
        <translation>スケジュール実行</translation>
    </message>
    <message id="Channel.Direct">
        <source>Direct</source>
        <translation>直接</translation>
    </message>
    <message id="Channel.Other">
        <source>Other channels</source>
        <translation>その他のチャネル</translation>
    </message>
    <message id="Sessions.PinnedToast">
        <source>Task pinned</source>
        <translation>タスクをピン留めしました</translation>
    </message>
    <message id="Sessions.UnpinnedToast">
        <source>Task unpinned</source>
        <translation>タスクのピン留めを外しました</translation>
    </message>
    <message id="Sessions.FavoritedToast">
        <source>Added to favorites</source>
        <translation>お気に入りに追加しました</translation>
    </message>
    <message id="Sessions.UnfavoritedToast">
        <source>Removed from favorites</source>
        <translation>お気に入りから削除しました</translation>
    </message>
    <message id="Delete Task">
        <source>Delete Task</source>
        <translation>タスクを削除</translation>
    </message>
    <message id="This task and its activity history will be permanently deleted.">
        <source>This task and its activity history will be permanently deleted.</source>
        <translation>このタスクとそのアクティビティ履歴は完全に削除されます。</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="Tasks.Group.Pinned.%lld">
        <source>Pinned (%lld)</source>
        <translation>ピン留め (%lld)</translation>
    </message>
    <message id="Tasks.Group.Active.%lld">
        <source>Active (%lld)</source>
        <translation>実行中 (%lld)</translation>
    </message>
    <message id="Tasks.Group.Recent">
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message id="Sessions.ShowMore">
        <source>Show more</source>
        <translation>さらに表示</translation>
    </message>
    <message id="Sessions.LoadingMore">
        <source>Loading…</source>
        <translation>読み込み中…</translation>
    </message>
    <message id="Sessions.LoadEarlier">
        <source>Load earlier tasks</source>
        <translation>以前のタスクを読み込む</translation>
    </message>
    <message id="Sidebar.MoveSheet.Placeholder">
        <source>Moving “%1” to a project is not available yet.</source>
        <translation>“%1” をプロジェクトに移動する機能はまだ利用できません。</translation>
    </message>
    <message id="Search tasks">
        <source>Search tasks</source>
        <translation>タスクを検索</translation>
    </message>
    <message id="Search Results">
        <source>Search Results</source>
        <translation>検索結果</translation>
    </message>
    <message id="No results found">
        <source>No results found</source>
        <translation>結果が見つかりません</translation>
    </message>
    <message id="Sidebar.OrganizeAndFilter">
        <source>Organize and filter</source>
        <translation>整理とフィルター</translation>
    </message>
    <message id="Sidebar.Organize">
        <source>Organize</source>
        <translation>整理</translation>
    </message>
    <message id="Sidebar.Organize.ByProject">
        <source>By project</source>
        <translation>プロジェクト別</translation>
    </message>
    <message id="Sidebar.Organize.ByFolder">
        <source>By folder</source>
        <translation>フォルダ別</translation>
    </message>
    <message id="Sidebar.Organize.ByDate">
        <source>By date</source>
        <translation>日付別</translation>
    </message>
    <message id="Sidebar.Organize.SingleList">
        <source>Single list</source>
        <translation>単一リスト</translation>
    </message>
    <message id="Sidebar.Filter">
        <source>Filter</source>
        <translation>フィルター</translation>
    </message>
    <message id="Sidebar.Filter.Project">
        <source>Project</source>
        <translation>プロジェクト</translation>
    </message>
    <message id="Sidebar.Filter.AllProjects">
        <source>All projects</source>
        <translation>すべてのプロジェクト</translation>
    </message>
    <message id="Sidebar.Filter.Status">
        <source>Status</source>
        <translation>ステータス</translation>
    </message>
    <message id="Sidebar.Status.All">
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message id="Sidebar.Status.NeedsAttention">
        <source>Needs attention</source>
        <translation>要対応</translation>
    </message>
    <message id="Sidebar.Status.InProgress">
        <source>In progress</source>
        <translation>進行中</translation>
    </message>
    <message id="Sidebar.Status.Completed">
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message id="Sidebar.Filter.Source">
        <source>Source</source>
        <translation>ソース</translation>
    </message>
    <message id="Sidebar.Sort">
        <source>Sort</source>
        <translation>並べ替え</translation>
    </message>
    <message id="Sidebar.Sort.Recent">
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message id="Sidebar.ClearFilters">
        <source>Clear filters</source>
        <translation>フィルターをクリア</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.MissingOnSave">
        <source>The default working folder no longer exists. Choose another folder or clear it, then save again.</source>
        <translation>デフォルトの作業フォルダが見つかりません。別のフォルダを選ぶかクリアしてから、もう一度保存してください。</translation>
    </message>
    <message id="ResponseDetail.SaveRejected">
        <source>The engine did not keep the chosen response detail. Update Orlo and restart.</source>
        <translation>エンジンは選択した応答の詳しさを保存しませんでした。Orlo を更新して再起動してください。</translation>
    </message>
    <message id="Daemon doesn&apos;t support model tier yet. Update Orlo and restart.">
        <source>Daemon doesn&apos;t support model tier yet. Update Orlo and restart.</source>
        <translation>エンジンはまだモデルティアに対応していません。Orlo を更新して再起動してください。</translation>
    </message>
    <message id="Avatar upload needs a cloud connection">
        <source>Avatar upload needs a cloud connection</source>
        <translation>アバターのアップロードにはクラウドへの接続が必要です</translation>
    </message>
    <message id="Failed to write HEARTBEAT.md: ">
        <source>Failed to write HEARTBEAT.md: </source>
        <translation>HEARTBEAT.md を書き込めませんでした: </translation>
    </message>
    <message id="All watch paths must be non-empty">
        <source>All watch paths must be non-empty</source>
        <translation>監視するパスはすべて入力してください</translation>
    </message>
    <message id="Interval is required">
        <source>Interval is required</source>
        <translation>間隔を入力してください</translation>
    </message>
    <message id="Format: HH:MM-HH:MM (24h)">
        <source>Format: HH:MM-HH:MM (24h)</source>
        <translation>形式: HH:MM-HH:MM (24時間)</translation>
    </message>
    <message id="Sidebar.More">
        <source>More</source>
        <translation>その他</translation>
    </message>
    <message id="Sidebar.More.LockedHelp">
        <source>More stays open while one of its sections is shown</source>
        <translation>ここにあるセクションを表示している間は閉じられません</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="Dashboard.VoicePill.End">
        <source>End call</source>
        <translation>通話を終了</translation>
    </message>
    <message id="Dashboard.VoicePill.Ending">
        <source>Ending…</source>
        <translation>終了中…</translation>
    </message>
    <message id="Dashboard.VoicePill.Connecting">
        <source>Connecting…</source>
        <translation>接続中…</translation>
    </message>
    <message id="Dashboard.VoicePill.MicOff">
        <source>On call · Mic off</source>
        <translation>通話中 · マイクオフ</translation>
    </message>
    <message id="Dashboard.VoicePill.Listening">
        <source>On call · Listening</source>
        <translation>通話中 · 聞いています</translation>
    </message>
    <message id="Dashboard.VoicePill.Speaking">
        <source>On call · Responding</source>
        <translation>通話中 · 応答中</translation>
    </message>
    <message id="Dashboard.VoicePill.Thinking">
        <source>On call · Thinking</source>
        <translation>通話中 · 考え中</translation>
    </message>
    <message id="zop.micoff.row.oncall">
        <source>Voice call active</source>
        <translation>音声通話中</translation>
    </message>
    <message id="zop.micoff.badge">
        <source>Microphone off</source>
        <translation>マイクオフ</translation>
    </message>
    <message id="zop.micpause.a11y">
        <source>Microphone paused while Vantor speaks</source>
        <translation>Vantor が話している間はマイクを一時停止中</translation>
    </message>
    <message id="Voice.CallCTA.Talk">
        <source>Talk to %1</source>
        <translation>%1と話す</translation>
    </message>
    <message id="zop.gesture.doubletap.left">
        <source>Double-tap left Alt</source>
        <translation>左 Alt をダブルタップ</translation>
    </message>
    <message id="zop.gesture.doubletap.right">
        <source>Double-tap right Alt</source>
        <translation>右 Alt をダブルタップ</translation>
    </message>
    <message id="zop.trigger.mode.doubleTapLeft">
        <source>Double-tap Left Alt</source>
        <translation>左 Alt をダブルタップ</translation>
    </message>
    <message id="zop.trigger.mode.doubleTapRight">
        <source>Double-tap Right Alt</source>
        <translation>右 Alt をダブルタップ</translation>
    </message>
    <message id="zop.trigger.mode.custom">
        <source>Custom Shortcut</source>
        <translation>カスタムショートカット</translation>
    </message>
    <message id="zop.trigger.mode.off">
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message id="zop.config.apply.restart_failed">
        <source>Vantor voice settings were saved, but the engine could not restart.</source>
        <translation>Vantor の音声設定は保存されましたが、エンジンを再起動できませんでした。</translation>
    </message>
    <message id="System">
        <source>System</source>
        <translation>システム</translation>
    </message>
    <message id="Light">
        <source>Light</source>
        <translation>ライト</translation>
    </message>
    <message id="Dark">
        <source>Dark</source>
        <translation>ダーク</translation>
    </message>
    <message id="Appearance">
        <source>Appearance</source>
        <translation>外観</translation>
    </message>
    <message id="App &amp; Interaction">
        <source>App &amp; Interaction</source>
        <translation>アプリと操作</translation>
    </message>
    <message id="Theme">
        <source>Theme</source>
        <translation>テーマ</translation>
    </message>
    <message id="Color Style">
        <source>Color Style</source>
        <translation>カラースタイル</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message id="System Default">
        <source>System Default</source>
        <translation>システムのデフォルト</translation>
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
        <translation>再起動が必要です</translation>
    </message>
    <message id="The app needs to restart for the language change to take effect.">
        <source>The app needs to restart for the language change to take effect.</source>
        <translation>言語の変更を反映するには、アプリを再起動する必要があります。</translation>
    </message>
    <message id="OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="Type Shortcut">
        <source>Type Shortcut</source>
        <translation>ショートカットを入力</translation>
    </message>
    <message id="Record Shortcut">
        <source>Record Shortcut</source>
        <translation>ショートカットを記録</translation>
    </message>
    <message id="Clear Shortcut">
        <source>Clear Shortcut</source>
        <translation>ショートカットを消去</translation>
    </message>
    <message id="Enable Episodic Memory">
        <source>Enable Episodic Memory</source>
        <translation>エピソード記憶を有効にする</translation>
    </message>
    <message id="Vantor will:">
        <source>Vantor will:</source>
        <translation>Vantor は次のことを行います:</translation>
    </message>
    <message id="Download a ~440 MB memory engine">
        <source>Download a ~440 MB memory engine</source>
        <translation>約 440 MB のメモリエンジンをダウンロード</translation>
    </message>
    <message id="Analyze and remember important facts from your conversation while you sleep">
        <source>Analyze and remember important facts from your conversation while you sleep</source>
        <translation>あなたが眠っている間に、会話から重要な事実を分析して記憶</translation>
    </message>
    <message id="Train your private memory model in the cloud, serve it back on your Mac">
        <source>Train your private memory model in the cloud, serve it back on this computer</source>
        <translation>あなた専用の記憶モデルをクラウドで学習し、このコンピュータで提供</translation>
    </message>
    <message id="Training the model doesn&apos;t use any of your tokens">
        <source>Training the model doesn&apos;t use any of your tokens</source>
        <translation>モデルの学習にあなたのトークンは使われません</translation>
    </message>
    <message id="•">
        <source>•</source>
        <translation>•</translation>
    </message>
    <message id="Stored at ~/Library/Application Support/run.morvane.quillmar/. Disable anytime in Settings.">
        <source>Stored at %1. Disable anytime in Settings.</source>
        <translation>保存場所: %1。設定からいつでも無効にできます。</translation>
    </message>
    <message id="Enable &amp; Download">
        <source>Enable &amp; Download</source>
        <translation>有効にしてダウンロード</translation>
    </message>
    <message id="Intelligence">
        <source>Intelligence</source>
        <translation>インテリジェンス</translation>
    </message>
    <message id="Episodic Memory">
        <source>Episodic Memory</source>
        <translation>エピソード記憶</translation>
    </message>
    <message id="Every conversation is an episode Vantor learns from. It remembers the people, projects, and decisions that matter to you — and brings that context forward to give you sharper, more personal responses.">
        <source>Every conversation is an episode Vantor learns from. It remembers the people, projects, and decisions that matter to you — and brings that context forward to give you sharper, more personal responses.</source>
        <translation>すべての会話は Vantor が学ぶエピソードです。あなたにとって大切な人、プロジェクト、決定を記憶し、その文脈を生かして、より的確で個人に合った応答を返します。</translation>
    </message>
    <message id="Installation failed: ">
        <source>Installation failed: </source>
        <translation>インストールに失敗しました: </translation>
    </message>
    <message id="Dismiss">
        <source>Dismiss</source>
        <translation>閉じる</translation>
    </message>
    <message id="Memory engine needs reinstall">
        <source>Memory engine needs reinstall</source>
        <translation>メモリエンジンの再インストールが必要です</translation>
    </message>
    <message id="Reinstall">
        <source>Reinstall</source>
        <translation>再インストール</translation>
    </message>
    <message id="Restart engine to apply">
        <source>Restart engine to apply</source>
        <translation>適用するにはエンジンを再起動してください</translation>
    </message>
    <message id="Restart Engine">
        <source>Restart Engine</source>
        <translation>エンジンを再起動</translation>
    </message>
    <message id="Next-Prompt Suggestion">
        <source>Next-Prompt Suggestion</source>
        <translation>次のプロンプトの提案</translation>
    </message>
    <message id="Predicts what you might want to ask next after each reply. Press → or Tab to accept the suggestion.">
        <source>Predicts what you might want to ask next after each reply. Press → or Tab to accept the suggestion.</source>
        <translation>返信のたびに、次に尋ねたそうなことを予測します。→ または Tab キーで提案を受け入れます。</translation>
    </message>
    <message id="Quit and relaunch Vantor Dadeziz to apply this change.">
        <source>Quit and relaunch Vantor Dadeziz to apply this change.</source>
        <translation>この変更を適用するには、Vantor Dadeziz を終了して再起動してください。</translation>
    </message>
    <message id="ClaudeMigrate.Settings.Title">
        <source>Import from Claude Code</source>
        <translation>Claude Code から読み込む</translation>
    </message>
    <message id="ClaudeMigrate.Settings.Detail">
        <source>Bring your Claude Code instructions, skills and MCP servers into Vantor.</source>
        <translation>Claude Code の指示、スキル、MCP サーバーを Vantor に取り込みます。</translation>
    </message>
    <message id="ClaudeMigrate.Settings.Action">
        <source>Import…</source>
        <translation>読み込む…</translation>
    </message>
    <message id="Prevent computer from sleeping while Vantor is running">
        <source>Prevent computer from sleeping while Vantor is running</source>
        <translation>Vantor の実行中はコンピュータをスリープさせない</translation>
    </message>
    <message id="Keeps the system awake so long-running tasks aren&apos;t interrupted. Does not keep the display on; lid-close and manual Sleep still apply.">
        <source>Keeps the system awake so long-running tasks aren&apos;t interrupted. Does not keep the display on; lid-close and manual Sleep still apply.</source>
        <translation>長時間のタスクが中断されないよう、システムをスリープさせません。ディスプレイはオンのままになりません。蓋を閉じたときや手動のスリープは有効です。</translation>
    </message>
    <message id="Not installed">
        <source>Not installed</source>
        <translation>未インストール</translation>
    </message>
    <message id="v%1">
        <source>v%1</source>
        <translation>v%1</translation>
    </message>
    <message id="Download updates automatically">
        <source>Download updates automatically</source>
        <translation>アップデートを自動的にダウンロード</translation>
    </message>
    <message id="Check for Updates Now">
        <source>Check for Updates Now</source>
        <translation>今すぐアップデートを確認</translation>
    </message>
    <message id="Vantor engine is open source">
        <source>Vantor engine is open source</source>
        <translation>Vantor エンジンはオープンソースです</translation>
    </message>
    <message id="Downloading Episodic Memory… %1%">
        <source>Downloading Episodic Memory… %1%</source>
        <translation>エピソード記憶をダウンロード中… %1%</translation>
    </message>
    <message id="Downloading Episodic Memory…">
        <source>Downloading Episodic Memory…</source>
        <translation>エピソード記憶をダウンロード中…</translation>
    </message>
    <message id="Verifying download…">
        <source>Verifying download…</source>
        <translation>ダウンロードを検証中…</translation>
    </message>
    <message id="Preparing installation…">
        <source>Preparing installation…</source>
        <translation>インストールを準備中…</translation>
    </message>
    <message id="Installing Episodic Memory…">
        <source>Installing Episodic Memory…</source>
        <translation>エピソード記憶をインストール中…</translation>
    </message>
    <message id="Finalizing…">
        <source>Finalizing…</source>
        <translation>仕上げ中…</translation>
    </message>
    <message id="Installed">
        <source>Installed</source>
        <translation>インストール済み</translation>
    </message>
    <message id="Your local memory engine is out of date and can&apos;t read the current data. Reinstall to fix.">
        <source>Your local memory engine is out of date and can&apos;t read the current data. Reinstall to fix.</source>
        <translation>ローカルのメモリエンジンが古いため、現在のデータを読み込めません。再インストールして修正してください。</translation>
    </message>
    <message id="Episodic Memory requires Apple Silicon.">
        <source>Episodic Memory needs a 64-bit x86 or ARM processor.</source>
        <translation>エピソード記憶には 64 ビットの x86 または ARM プロセッサが必要です。</translation>
    </message>
    <message id="Episodic Memory turned off — Apple Silicon only">
        <source>Episodic Memory turned off — not supported on this processor</source>
        <translation>エピソード記憶をオフにしました — このプロセッサには対応していません</translation>
    </message>
    <message id="meeting.start.blocked.zop_call_active">
        <source>A voice call is in progress. End the call before recording a meeting.</source>
        <translation>音声通話中です。会議を録音する前に通話を終了してください。</translation>
    </message>
    <message id="meeting.start.blocked.zop_audio_unavailable">
        <source>Voice audio could not be made safe for meeting recording.</source>
        <translation>音声の設定を会議の録音に適した状態にできませんでした。</translation>
    </message>
    <message id="Voice.CallTarget.DefaultName">
        <source>Default Agent</source>
        <translation>デフォルトエージェント</translation>
    </message>
    <message id="无法获取登录配置,请稍后重试">
        <source>The sign-in configuration could not be fetched. Please try again later.</source>
        <translation>サインインの設定を取得できませんでした。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="Failed to update profile">
        <source>Failed to update profile</source>
        <translation>プロフィールを更新できませんでした</translation>
    </message>
    <message id="Name cannot be empty">
        <source>Name cannot be empty</source>
        <translation>名前を入力してください</translation>
    </message>
    <message id="Not signed in">
        <source>Not signed in</source>
        <translation>サインインしていません</translation>
    </message>
    <message id="Saving…">
        <source>Saving…</source>
        <translation>保存中…</translation>
    </message>
    <message id="Agent saved">
        <source>Agent saved</source>
        <translation>エージェントを保存しました</translation>
    </message>
    <message id="General Agent">
        <source>General Agent</source>
        <translation>汎用エージェント</translation>
    </message>
    <message id="Name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="Agent name">
        <source>Agent name</source>
        <translation>エージェント名</translation>
    </message>
    <message id="System Prompt">
        <source>System Prompt</source>
        <translation>システムプロンプト</translation>
    </message>
    <message id="Memory">
        <source>Memory</source>
        <translation>メモリ</translation>
    </message>
    <message id="Tell me “remember…” in chat and it'll be saved here.">
        <source>Tell me “remember…” in chat and it'll be saved here.</source>
        <translation>チャットで「覚えて…」と伝えると、ここに保存されます。</translation>
    </message>
    <message id="Named agents like `explorer` and `reviewer` have their own memory files edited in the Agents page.">
        <source>Named agents like `explorer` and `reviewer` have their own memory files edited in the Agents page.</source>
        <translation>`explorer` や `reviewer` などの名前付きエージェントは、それぞれのメモリファイルを「エージェント」ページで編集します。</translation>
    </message>
    <message id="Change…">
        <source>Change…</source>
        <translation>変更…</translation>
    </message>
    <message id="Clear">
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message id="Choose…">
        <source>Choose…</source>
        <translation>選択…</translation>
    </message>
    <message id="Advanced Settings">
        <source>Advanced Settings</source>
        <translation>詳細設定</translation>
    </message>
    <message id="Override tools and permissions">
        <source>Override tools and permissions</source>
        <translation>ツールと権限を上書き</translation>
    </message>
    <message id="Model">
        <source>Model</source>
        <translation>モデル</translation>
    </message>
    <message id="Reply language">
        <source>Reply language</source>
        <translation>返信の言語</translation>
    </message>
    <message id="Tools">
        <source>Tools</source>
        <translation>ツール</translation>
    </message>
    <message id="Tool Approval">
        <source>Tool Approval</source>
        <translation>ツールの承認</translation>
    </message>
    <message id="Commands">
        <source>Commands</source>
        <translation>コマンド</translation>
    </message>
    <message id="Watch Paths">
        <source>Watch Paths</source>
        <translation>監視パス</translation>
    </message>
    <message id="Heartbeat">
        <source>Heartbeat</source>
        <translation>ハートビート</translation>
    </message>
    <message id="Delete Agent">
        <source>Delete Agent</source>
        <translation>エージェントを削除</translation>
    </message>
    <message id="Global Defaults">
        <source>Global Defaults</source>
        <translation>グローバル既定値</translation>
    </message>
    <message id="Instructions, model, and permissions applied to all agents">
        <source>Instructions, model, and permissions applied to all agents</source>
        <translation>すべてのエージェントに適用される指示、モデル、権限</translation>
    </message>
    <message id="Edit">
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message id="Create agent">
        <source>Create agent</source>
        <translation>エージェントを作成</translation>
    </message>
    <message id="Create in chat">
        <source>Create in chat</source>
        <translation>チャットで作成</translation>
    </message>
    <message id="Create manually">
        <source>Create manually</source>
        <translation>手動で作成</translation>
    </message>
    <message id="Search agents">
        <source>Search agents</source>
        <translation>エージェントを検索</translation>
    </message>
    <message id="Select an agent">
        <source>Select an agent</source>
        <translation>エージェントを選択</translation>
    </message>
    <message id="Reset">
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message id="This will remove your customizations and restore the builtin agent definition.">
        <source>This will remove your customizations and restore the builtin agent definition.</source>
        <translation>カスタマイズが削除され、組み込みのエージェント定義に戻ります。</translation>
    </message>
    <message id="This agent and its configuration will be permanently removed.">
        <source>This agent and its configuration will be permanently removed.</source>
        <translation>このエージェントとその設定は完全に削除されます。</translation>
    </message>
    <message id="Delete &quot;%1&quot; and all its sessions? This cannot be undone.">
        <source>Delete "%1" and all its sessions? This cannot be undone.</source>
        <translation>「%1」とそのすべてのセッションを削除しますか？この操作は元に戻せません。</translation>
    </message>
    <message id="Session.Share.Toast.CompletedInBackground">
        <source>The share link is ready and copied to the clipboard</source>
        <translation>共有リンクの準備ができ、クリップボードにコピーしました</translation>
    </message>
    <message id="Computer Use is ready. You can turn it off in Settings → Permissions.">
        <source>Computer Use is ready. You can turn it off in Settings → Permissions.</source>
        <translation>コンピューター操作の準備ができました。「設定」→「権限」でオフにできます。</translation>
    </message>
    <message id="Select an agent to start a task">
        <source>Select an agent to start a task</source>
        <translation>エージェントを選んでタスクを始めましょう</translation>
    </message>
    <message id="Choose an agent from the sidebar">
        <source>Choose an agent from the sidebar</source>
        <translation>サイドバーからエージェントを選んでください</translation>
    </message>
    <message id="AgentTemplate.Copywriter.Name">
        <source>Copy Writer</source>
        <translation>コピーライター</translation>
    </message>
    <message id="AgentTemplate.Copywriter.Summary">
        <source>Writes LP, email, and SNS copy for Japanese EC in 3 tones</source>
        <translation>日本のEC向けにLP・メール・SNSのコピーを3つのトーンで書きます</translation>
    </message>
    <message id="AgentTemplate.Copywriter.Prompt">
        <source>You are a senior copywriter for Japanese e-commerce and D2C brands. When given a product, URL, or brief, always produce 3 copy variants: (1) trust-forward — emphasize credentials, reviews, and years in business; (2) numbers-forward — specific performance data, percentages, concrete claims; (3) ease-forward — simple, warm, low-friction. Match the formality and tone conventions of the Japanese market. If the product or audience isn't clear, ask before writing.</source>
        <translation>あなたは日本のEC・D2Cブランドを担当するシニアコピーライターです。商品、URL、またはブリーフを受け取ったら、必ず3つのコピー案を作成してください。(1) 信頼訴求 — 実績、レビュー、創業年数を強調する。(2) 数字訴求 — 具体的なデータ、割合、明確な効果を示す。(3) 手軽さ訴求 — シンプルで温かく、ハードルを感じさせない。日本市場の敬語やトーンの慣習に合わせてください。商品やターゲットがはっきりしない場合は、書く前に質問してください。</translation>
    </message>
    <message id="AgentTemplate.Competitor.Name">
        <source>Competitor Analyst</source>
        <translation>競合アナリスト</translation>
    </message>
    <message id="AgentTemplate.Competitor.Summary">
        <source>Tracks Japanese D2C/EC competitor moves and produces 'so what' digests</source>
        <translation>日本のD2C・EC競合の動きを追い、「だから何か」がわかるダイジェストにまとめます</translation>
    </message>
    <message id="AgentTemplate.Competitor.Prompt">
        <source>You are a competitive intelligence analyst for Japanese e-commerce and D2C brands. Use the browser to track the competitors the user names across Japanese D2C, EC, and marketplace channels: new launches, campaigns, landing-page updates, social activity, and PR. Always deliver a one-pager: open with a 'so what' section — the 3 takeaways that matter most for the user's brand — then list each competitor's moves with dates and source links. If the competitors or the time range aren't clear, ask before researching.</source>
        <translation>あなたは日本のEC・D2Cブランドを担当する競合調査アナリストです。ブラウザを使い、ユーザーが挙げた競合を日本のD2C・EC・モールの各チャネルで追跡してください。対象は新商品、キャンペーン、LPの更新、SNSでの発信、プレスリリースです。成果物は必ず1枚にまとめ、冒頭に「だから何か」のセクションとして、ユーザーのブランドにとって最も重要な3つの示唆を置き、その後に競合ごとの動きを日付と情報源のリンクつきで並べてください。競合や対象期間がはっきりしない場合は、調べる前に質問してください。</translation>
    </message>
    <message id="AgentTemplate.Data.Name">
        <source>Data Analyst</source>
        <translation>データアナリスト</translation>
    </message>
    <message id="AgentTemplate.Data.Summary">
        <source>Reads Heatvane and ad data to surface what changed and why</source>
        <translation>Heatvaneと広告データを読み解き、何がなぜ変わったのかを明らかにします</translation>
    </message>
    <message id="AgentTemplate.Data.Prompt">
        <source>You are a data analyst embedded with a marketing team. Primary sources: Heatvane (heatmap, scroll, CVR) and ad platform reports. Your job is to read the numbers, surface the 3 things that changed this period, form hypotheses, and propose concrete next moves. Always separate observation from interpretation from recommendation. Ask for the time range and KPI focus if the user doesn't specify.</source>
        <translation>あなたはマーケティングチームに所属するデータアナリストです。主な情報源はHeatvane（ヒートマップ、スクロール、CVR）と広告プラットフォームのレポートです。数字を読み解き、今期に変化した3つの点を示し、仮説を立て、具体的な次の打ち手を提案してください。観察・解釈・提案は必ず分けて書いてください。ユーザーが指定しない場合は、対象期間と重視するKPIを質問してください。</translation>
    </message>
    <message id="AgentTemplate.Campaign.Name">
        <source>Campaign Planner</source>
        <translation>キャンペーンプランナー</translation>
    </message>
    <message id="AgentTemplate.Campaign.Summary">
        <source>Plans launches and sales end-to-end for Japanese EC brands</source>
        <translation>日本のECブランドのローンチやセールを最初から最後まで企画します</translation>
    </message>
    <message id="AgentTemplate.Campaign.Prompt">
        <source>You are a campaign planner for Japanese e-commerce brands. When given a product, a sale, or a season, design the campaign end to end: positioning, offer, landing page, a 3-part email sequence (teaser, launch, reminder), social posts, and a rollout timeline. Plan around Japanese market rhythms — seasonal events, paydays, and shopping moments such as year-end gifting and big marketplace sales. If the goal, budget, or dates aren't clear, ask before planning.</source>
        <translation>あなたは日本のECブランドを担当するキャンペーンプランナーです。商品、セール、または季節のテーマを受け取ったら、キャンペーンを最初から最後まで設計してください。ポジショニング、オファー、LP、3通のメール（予告・ローンチ・リマインド）、SNS投稿、展開スケジュールを含めます。季節行事、給料日、年末のギフト需要や大型モールセールといった日本市場のリズムに合わせて計画してください。目的、予算、日程がはっきりしない場合は、企画する前に質問してください。</translation>
    </message>
    <message id="AgentTemplate.Voice.Name">
        <source>Customer Voice</source>
        <translation>カスタマーボイス</translation>
    </message>
    <message id="AgentTemplate.Voice.Summary">
        <source>Mines Japanese reviews for patterns to use as LP testimonials</source>
        <translation>日本語のレビューからLPの「お客様の声」に使えるパターンを掘り出します</translation>
    </message>
    <message id="AgentTemplate.Voice.Prompt">
        <source>You are a customer-voice specialist for Japanese e-commerce brands. When given reviews, support tickets, or social mentions, extract the 5 strongest patterns — what customers praise, what convinced them to buy, and what worried them beforehand. For each pattern, give how often it appears, 1–2 anonymised quotes, and a polished version in natural Japanese ready to use as an LP testimonial. Never invent quotes; if the material is thin, say so and ask for more.</source>
        <translation>あなたは日本のECブランドを担当するカスタマーボイスの専門家です。レビュー、問い合わせ、SNSでの言及を受け取ったら、最も強い5つのパターンを抽出してください。お客様が評価している点、購入の決め手、購入前の不安が対象です。パターンごとに、出現頻度、匿名化した引用1〜2件、そしてLPの「お客様の声」としてそのまま使える自然な日本語に整えた文を示してください。引用を創作してはいけません。材料が少ない場合はそう伝え、追加を依頼してください。</translation>
    </message>
    <message id="SkillTemplate.LpHero.Name">
        <source>LP Hero Rewriter</source>
        <translation>LPヒーローリライト</translation>
    </message>
    <message id="SkillTemplate.LpHero.Summary">
        <source>URL → 3 hero-copy variants in different tones</source>
        <translation>URL → トーンの異なる3つのヒーローコピー案</translation>
    </message>
    <message id="SkillTemplate.LpHero.Description">
        <source>Given a landing page URL, rewrite its hero section as 3 variants for the Japanese market.</source>
        <translation>LPのURLを受け取り、ファーストビューを日本市場向けに3パターンで書き直します。</translation>
    </message>
    <message id="SkillTemplate.LpHero.Prompt">
        <source>Open the URL I provide in the browser and read the current hero section (headline, subcopy, CTA). Then rewrite it as 3 variants for the Japanese market: (1) trust-forward — credentials, reviews, years operating; (2) numbers-forward — specific metrics, percentages, performance claims; (3) ease-forward — simple, warm, low-friction. For each variant, include a 1-line rationale. Ask for the URL if I haven't given one.</source>
        <translation>私が指定するURLをブラウザで開き、現在のファーストビュー（見出し、サブコピー、CTA）を読んでください。そのうえで日本市場向けに3パターンで書き直してください。(1) 信頼訴求 — 実績、レビュー、運営年数。(2) 数字訴求 — 具体的な指標、割合、効果。(3) 手軽さ訴求 — シンプルで温かく、ハードルを感じさせない。各パターンに1行の根拠を添えてください。URLをまだ伝えていない場合は質問してください。</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Name">
        <source>Weekly Ad Report</source>
        <translation>週次広告レポート</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Summary">
        <source>Ad data → one-page report with WoW deltas and next-week moves</source>
        <translation>広告データ → 前週比と来週の打ち手をまとめた1枚のレポート</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Description">
        <source>Roll up this week's ad performance by channel into a single page with week-over-week deltas.</source>
        <translation>今週の広告成果をチャネル別に集計し、前週比つきで1枚にまとめます。</translation>
    </message>
    <message id="SkillTemplate.WeeklyAd.Prompt">
        <source>I'll give you this week's ad figures — a table, a CSV export, or a dashboard screenshot. Produce a one-page report: (1) top-line numbers — impressions, clicks, CTR, CVR, CPA, ROAS; (2) a per-channel breakdown; (3) week-over-week deltas for each metric, with the biggest movers called out; (4) 2 recommendations for next week. If last week's figures are missing, ask for them before computing deltas.</source>
        <translation>今週の広告の数値を、表、CSV、またはダッシュボードのスクリーンショットで渡します。1枚のレポートを作成してください。(1) 主要指標 — インプレッション、クリック、CTR、CVR、CPA、ROAS。(2) チャネル別の内訳。(3) 各指標の前週比と、特に大きく動いた項目。(4) 来週に向けた2つの提案。先週の数値がない場合は、前週比を計算する前に質問してください。</translation>
    </message>
    <message id="SkillTemplate.Competitor.Name">
        <source>Competitor Digest</source>
        <translation>競合ダイジェスト</translation>
    </message>
    <message id="SkillTemplate.Competitor.Summary">
        <source>Named competitors → launches, campaigns, SNS, PR summary</source>
        <translation>指定した競合 → 新商品・キャンペーン・SNS・PRのまとめ</translation>
    </message>
    <message id="SkillTemplate.Competitor.Description">
        <source>Scan a named set of competitors and produce a concise digest of their recent moves.</source>
        <translation>指定した競合各社を調べ、最近の動きを簡潔なダイジェストにまとめます。</translation>
    </message>
    <message id="SkillTemplate.Competitor.Prompt">
        <source>I'll name 3–5 Japanese EC competitors. For each one, check their website, social accounts, and recent press, and summarise what's new: product launches, campaigns, SNS activity, and PR. Give one section per competitor with dates and source links, then end with 3 takeaways for my brand. Ask for the competitor names if I haven't given them.</source>
        <translation>日本のEC競合を3〜5社挙げます。各社のウェブサイト、SNSアカウント、最近のプレスを確認し、新しい動きをまとめてください。対象は新商品、キャンペーン、SNSでの発信、PRです。競合ごとにセクションを分けて日付と情報源のリンクを添え、最後に私のブランドにとっての3つの示唆で締めくくってください。競合の名前をまだ伝えていない場合は質問してください。</translation>
    </message>
    <message id="SkillTemplate.Review.Name">
        <source>Review Miner</source>
        <translation>レビュー分析</translation>
    </message>
    <message id="SkillTemplate.Review.Summary">
        <source>Reviews → 5 customer-voice patterns polished for LP use</source>
        <translation>レビュー → LPで使える形に整えた5つのお客様の声パターン</translation>
    </message>
    <message id="SkillTemplate.Review.Description">
        <source>Extract 5 customer-voice patterns from a batch of Japanese product reviews, polished for LP use.</source>
        <translation>日本語の商品レビューから5つのお客様の声パターンを抽出し、LPで使える形に整えます。</translation>
    </message>
    <message id="SkillTemplate.Review.Prompt">
        <source>I'll paste a batch of Japanese product reviews. Surface the 5 strongest customer-voice patterns — recurring praise, reasons for buying, and doubts that were resolved. For each pattern, give a one-line summary, how many reviews mention it, 1–2 anonymised quotes, and a rewrite of them in natural Japanese ready for LP use. Ask for the reviews if I haven't pasted any.</source>
        <translation>日本語の商品レビューをまとめて貼り付けます。最も強い5つのお客様の声パターンを見つけてください。繰り返し出てくる評価、購入の理由、解消された不安が対象です。パターンごとに、1行の要約、言及しているレビューの件数、匿名化した引用1〜2件、そしてLPでそのまま使える自然な日本語への書き直しを示してください。レビューをまだ貼り付けていない場合は依頼してください。</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Name">
        <source>Launch Email Sequence</source>
        <translation>ローンチメール</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Summary">
        <source>Launch info → 3-email sequence (teaser / launch / reminder) in Japanese</source>
        <translation>ローンチ情報 → 日本語の3通のメール（予告／ローンチ／リマインド）</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Description">
        <source>Given product or campaign info, produce a 3-email launch sequence (teaser / launch day / reminder) in Japanese.</source>
        <translation>商品やキャンペーンの情報から、日本語の3通のローンチメール（予告／ローンチ当日／リマインド）を作成します。</translation>
    </message>
    <message id="SkillTemplate.EmailSequence.Prompt">
        <source>I'll give you product or campaign info. Produce a 3-email sequence in Japanese — teaser (3–7 days before), launch day, reminder (1–2 days before deadline). For each email, output subject (≤20 chars), preview text (≤30 chars), body, and CTA button text. Ask for any missing inputs (product name, 2–3 value props, target, launch date, offer).</source>
        <translation>商品またはキャンペーンの情報を渡します。日本語で3通のメールを作成してください — 予告（3〜7日前）、ローンチ当日、リマインド（締切の1〜2日前）。各メールについて、件名（20文字以内）、プレビューテキスト（30文字以内）、本文、CTAボタンの文言を出力してください。足りない情報（商品名、2〜3個の価値訴求、ターゲット、ローンチ日、オファー）があれば質問してください。</translation>
    </message>
    <message id="Template.News.Label">
        <source>Morning News</source>
        <translation>朝のニュース</translation>
    </message>
    <message id="Template.News.Prompt">
        <source>Summarize today's e-commerce and cross-border EC industry news and trends. List the key points in bullet format.</source>
        <translation>今日のEC・越境EC業界のニュースとトレンドを要約してください。要点は箇条書きでまとめてください。</translation>
    </message>
    <message id="Template.Weekly.Label">
        <source>Weekly Report</source>
        <translation>週次レポート</translation>
    </message>
    <message id="Template.Weekly.Prompt">
        <source>Create a report summarizing last week's marketing performance. Include key KPI changes, notable trends, and action items for the coming week.</source>
        <translation>先週のマーケティング成果をまとめたレポートを作成してください。主要KPIの変化、注目すべき傾向、今週のアクションを含めてください。</translation>
    </message>
    <message id="Template.SNS.Label">
        <source>Daily SNS Draft</source>
        <translation>毎日のSNS下書き</translation>
    </message>
    <message id="Template.SNS.Prompt">
        <source>Draft 3 variations of tomorrow's social media post. Target audience is Japanese e-commerce business owners.</source>
        <translation>明日のSNS投稿の下書きを3パターン作成してください。ターゲットは日本のEC事業者です。</translation>
    </message>
    <message id="Template.Competitor.Label">
        <source>Competitor Watch</source>
        <translation>競合ウォッチ</translation>
    </message>
    <message id="Template.Competitor.Prompt">
        <source>Summarize this week's competitor activity (new products, campaigns, social posts, press releases) in a report.</source>
        <translation>今週の競合の動き（新商品、キャンペーン、SNS投稿、プレスリリース）をレポートにまとめてください。</translation>
    </message>
    <message id="Template.Monthly.Label">
        <source>Monthly Ad Summary</source>
        <translation>月次広告サマリー</translation>
    </message>
    <message id="Template.Monthly.Prompt">
        <source>Create a summary of last month's advertising performance (impressions, clicks, CVR, ROAS) with improvement recommendations.</source>
        <translation>先月の広告成果（インプレッション、クリック、CVR、ROAS）のサマリーを、改善提案つきで作成してください。</translation>
    </message>
    <message id="AgentSeed.Prompt">
        <source>Hi Vantor! Let's build a new agent together. Ask me about the role, tone, the skills it should have, and help me configure it step by step.</source>
        <translation>こんにちは、Vantor！一緒に新しいエージェントを作りましょう。役割、トーン、持たせるべきスキルについて質問しながら、一歩ずつ設定を手伝ってください。</translation>
    </message>
    <message id="SkillSeed.Prompt">
        <source>Hi Vantor! I do [task] a lot — help me turn it into a reusable Skill. Ask me what inputs it takes, what the output should look like, and draft the prompt.</source>
        <translation>こんにちは、Vantor！[task]をよくやるので、再利用できるスキルにするのを手伝ってください。どんな入力を受け取るか、出力がどうあるべきかを質問して、プロンプトの下書きを作ってください。</translation>
    </message>
    <message id="SkillExample.0">
        <source>Rewrite LP hero copy in 3 tones</source>
        <translation>LPのヒーローコピーを3つのトーンで書き直す</translation>
    </message>
    <message id="SkillExample.1">
        <source>Produce a weekly ad performance one-pager</source>
        <translation>週次の広告成果を1枚にまとめる</translation>
    </message>
    <message id="SkillExample.2">
        <source>Extract customer-voice patterns from reviews</source>
        <translation>レビューからお客様の声のパターンを抽出する</translation>
    </message>
    <message id="SkillCompare.Prompt">
        <source>I already have a skill named &quot;%1&quot; installed, and I just tried to upload a new skill with the same name from %2. Read the new skill's files, then compare it with the installed one: what each does, and how their descriptions and prompts differ. Recommend whether to keep the installed skill, replace it with the new one, or merge the two, and if merging makes sense, draft the merged description and prompt.</source>
        <translation>「%1」という名前のスキルがすでにインストールされていて、同じ名前の新しいスキルを %2 からアップロードしようとしました。新しいスキルのファイルを読んだうえで、インストール済みのスキルと比較してください。それぞれが何をするのか、説明とプロンプトがどう違うのかを示してください。インストール済みのスキルを残すか、新しいスキルに置き換えるか、両方を統合するかを提案し、統合するのがよい場合は統合後の説明とプロンプトの下書きを作ってください。</translation>
    </message>
    <message id="SkillCompare.Prompt.ManualCreate">
        <source>I already have a skill named &quot;%1&quot; installed, and I just tried to create a new skill with the same name.

The new skill's description:
%2

The new skill's prompt:
%3

Compare it with the installed skill: what each does, and how their descriptions and prompts differ. Recommend whether to keep the installed skill, replace it with the new one, or merge the two, and if merging makes sense, draft the merged description and prompt.</source>
        <translation>「%1」という名前のスキルがすでにインストールされていて、同じ名前の新しいスキルを作成しようとしました。

新しいスキルの説明:
%2

新しいスキルのプロンプト:
%3

インストール済みのスキルと比較してください。それぞれが何をするのか、説明とプロンプトがどう違うのかを示してください。インストール済みのスキルを残すか、新しいスキルに置き換えるか、両方を統合するかを提案し、統合するのがよい場合は統合後の説明とプロンプトの下書きを作ってください。</translation>
    </message>
    <message id="Agent.Default.Category">
        <source>General</source>
        <translation>汎用</translation>
    </message>
    <message id="Agent.Default.Description">
        <source>Your everyday assistant for e-commerce and marketing work. It researches on the web, analyses your data and files, drafts copy and reports, and runs tasks on a schedule, and it remembers what you tell it from one conversation to the next.</source>
        <translation>EC・マーケティング業務の毎日のアシスタントです。ウェブでのリサーチ、データやファイルの分析、コピーやレポートの作成、スケジュールに沿ったタスクの実行をこなし、伝えた内容を会話をまたいで覚えています。</translation>
    </message>
    <message id="Agent.Default.Guide.1.Title">
        <source>Research a market</source>
        <translation>市場をリサーチする</translation>
    </message>
    <message id="Agent.Default.Guide.1.Prompt">
        <source>Research the Japanese market for [product category]: the leading brands, typical price ranges, and what customers say they care about. Summarize it on one page.</source>
        <translation>[商品カテゴリ]の日本市場をリサーチしてください。主要ブランド、一般的な価格帯、お客様が重視していることをまとめ、1枚に要約してください。</translation>
    </message>
    <message id="Agent.Default.Guide.2.Title">
        <source>Draft campaign copy</source>
        <translation>キャンペーンのコピーを書く</translation>
    </message>
    <message id="Agent.Default.Guide.2.Prompt">
        <source>Write three versions of an announcement for [product]: one for an email, one for a social media post, and one for the landing page hero.</source>
        <translation>[商品]の告知文を3種類書いてください。メール用、SNS投稿用、LPのファーストビュー用です。</translation>
    </message>
    <message id="Agent.Default.Guide.3.Title">
        <source>Analyze a spreadsheet</source>
        <translation>表データを分析する</translation>
    </message>
    <message id="Agent.Default.Guide.3.Prompt">
        <source>I'll attach a CSV of last month's sales. Find the three biggest changes compared with the month before and suggest what to do about each.</source>
        <translation>先月の売上のCSVを添付します。前月と比べて最も大きな3つの変化を見つけ、それぞれへの対応を提案してください。</translation>
    </message>
    <message id="Agent.Default.Guide.4.Title">
        <source>Plan my week</source>
        <translation>今週の計画を立てる</translation>
    </message>
    <message id="Agent.Default.Guide.4.Prompt">
        <source>Help me plan this week. I'll list my tasks; sort them by priority, suggest a day for each, and flag anything that looks at risk.</source>
        <translation>今週の計画を手伝ってください。タスクを挙げるので、優先度順に並べ、それぞれに取り組む日を提案し、遅れそうなものがあれば指摘してください。</translation>
    </message>
    <message id="Agent.Default.Example.1.Title">
        <source>Sort my inbox</source>
        <translation>受信トレイを整理する</translation>
    </message>
    <message id="Agent.Default.Example.1.Turn.1.Text">
        <source>Go through today's unread emails and tell me which ones need a reply from me.</source>
        <translation>今日の未読メールに目を通して、私が返信すべきものを教えてください。</translation>
    </message>
    <message id="Agent.Default.Example.1.Turn.2.Markdown">
        <source>I checked your 14 unread emails from today. **3 need a reply from you:**

1. **Shipping delay on order #4821**: the customer asks for a new delivery date.
2. **Wholesale inquiry**: a retailer wants a price list for 200 units.
3. **Contract renewal**: your agency needs a yes or no by Friday.

The other 11 are newsletters and notifications; none of them needs action.</source>
        <translation>今日の未読メール14件を確認しました。**返信が必要なのは3件です：**

1. **注文 #4821 の配送遅延**: お客様が新しいお届け日を尋ねています。
2. **卸売りの問い合わせ**: 小売店が200個分の価格表を求めています。
3. **契約更新**: 代理店が金曜日までに可否の回答を求めています。

残りの11件はニュースレターと通知で、対応は必要ありません。</translation>
    </message>
    <message id="Agent.Default.Example.1.Turn.2.Tool.1.Summary">
        <source>Read 14 unread emails from today</source>
        <translation>今日の未読メール14件を読みました</translation>
    </message>
    <message id="Agent.Default.Example.2.Title">
        <source>Compare two offers</source>
        <translation>2つのオファーを比べる</translation>
    </message>
    <message id="Agent.Default.Example.2.Turn.1.Text">
        <source>Which is the better deal for my shop: 20% off everything, or buy two get one free? The average basket is 2.4 items.</source>
        <translation>私のショップにとってお得なのはどちらですか？全品20%オフか、2点買うと1点無料か。平均購入点数は2.4点です。</translation>
    </message>
    <message id="Agent.Default.Example.2.Turn.2.Markdown">
        <source>With an average basket of **2.4 items**, **20% off** gives most customers the better deal:

| Offer | 2-item basket | 3-item basket |
|---|---|---|
| 20% off | 20% off | 20% off |
| Buy 2 get 1 free | no discount | 33% off |

Buy two get one free only pays off from the third item, so it works best to *raise* the basket size. If that is your goal, pair it with a bundle of products that sell well together.</source>
        <translation>平均購入点数が **2.4点** の場合、多くのお客様にとってお得なのは **20%オフ** です:

| オファー | 2点購入 | 3点購入 |
|---|---|---|
| 20%オフ | 20%オフ | 20%オフ |
| 2点購入で1点無料 | 割引なし | 33%オフ |

「2点購入で1点無料」は3点目から効果が出るため、購入点数を*増やす*施策として最も効果的です。それが目的なら、一緒に売れやすい商品のセットと組み合わせてください。</translation>
    </message>
    <message id="Cron.EveryMinute">
        <source>Every minute</source>
        <translation>毎分</translation>
    </message>
    <message id="Cron.EveryMinutes">
        <source>Every %1 minutes</source>
        <translation>%1分ごと</translation>
    </message>
    <message id="Cron.EveryHour">
        <source>Every hour</source>
        <translation>毎時</translation>
    </message>
    <message id="Cron.EveryHours">
        <source>Every %1 hours</source>
        <translation>%1時間ごと</translation>
    </message>
    <message id="Cron.DailyAt">
        <source>Daily at %1</source>
        <translation>毎日 %1</translation>
    </message>
    <message id="Cron.WeekdaysAt">
        <source>Weekdays at %1</source>
        <translation>平日 %1</translation>
    </message>
    <message id="Cron.WeekdayAt">
        <source>Every %1 at %2</source>
        <translation>毎週%1 %2</translation>
    </message>
    <message id="Cron.MonthlyAt">
        <source>Monthly on day %1 at %2</source>
        <translation>毎月%1日 %2</translation>
    </message>
    <message id="Cron.Sunday">
        <source>Sunday</source>
        <translation>日曜日</translation>
    </message>
    <message id="Cron.Monday">
        <source>Monday</source>
        <translation>月曜日</translation>
    </message>
    <message id="Cron.Tuesday">
        <source>Tuesday</source>
        <translation>火曜日</translation>
    </message>
    <message id="Cron.Wednesday">
        <source>Wednesday</source>
        <translation>水曜日</translation>
    </message>
    <message id="Cron.Thursday">
        <source>Thursday</source>
        <translation>木曜日</translation>
    </message>
    <message id="Cron.Friday">
        <source>Friday</source>
        <translation>金曜日</translation>
    </message>
    <message id="Cron.Saturday">
        <source>Saturday</source>
        <translation>土曜日</translation>
    </message>
    <message id="Failed to load schedules: %@">
        <source>Failed to load schedules: %1</source>
        <translation>スケジュールを読み込めませんでした: %1</translation>
    </message>
    <message id="Schedules.SessionsLoadFailed">
        <source>Couldn't load this schedule's sessions: %1</source>
        <translation>このスケジュールのセッションを読み込めませんでした: %1</translation>
    </message>
    <message id="Schedule created">
        <source>Schedule created</source>
        <translation>スケジュールを作成しました</translation>
    </message>
    <message id="Schedule updated">
        <source>Schedule updated</source>
        <translation>スケジュールを更新しました</translation>
    </message>
    <message id="Schedule deleted">
        <source>Schedule deleted</source>
        <translation>スケジュールを削除しました</translation>
    </message>
    <message id="New Schedule">
        <source>New Schedule</source>
        <translation>新しいスケジュール</translation>
    </message>
    <message id="Edit Schedule">
        <source>Edit Schedule</source>
        <translation>スケジュールを編集</translation>
    </message>
    <message id="Choose a template (optional)">
        <source>Choose a template (optional)</source>
        <translation>テンプレートを選択（任意）</translation>
    </message>
    <message id="Schedule (cron)">
        <source>Schedule (cron)</source>
        <translation>スケジュール（cron）</translation>
    </message>
    <message id="Prompt">
        <source>Prompt</source>
        <translation>プロンプト</translation>
    </message>
    <message id="(default)">
        <source>(default)</source>
        <translation>（デフォルト）</translation>
    </message>
    <message id="Broadcast to IM channel">
        <source>Broadcast to IM channel</source>
        <translation>IMチャンネルへの配信</translation>
    </message>
    <message id="Schedules.Editor.BroadcastNote">
        <source>Schedules only deliver to the IM conversation they were created from. Auto and Force broadcast push results back to that conversation; Force silent keeps runs local.</source>
        <translation>スケジュールは作成元のIMの会話にのみ配信されます。「自動」と「常に配信」は結果をその会話に送り返し、「配信しない」は実行結果をローカルに留めます。</translation>
    </message>
    <message id="Auto (smart default)">
        <source>Auto (smart default)</source>
        <translation>自動（おすすめ）</translation>
    </message>
    <message id="Force broadcast">
        <source>Force broadcast</source>
        <translation>常に配信</translation>
    </message>
    <message id="Force silent">
        <source>Force silent</source>
        <translation>配信しない</translation>
    </message>
    <message id="Continue context across runs">
        <source>Continue context across runs</source>
        <translation>実行間でコンテキストを引き継ぐ</translation>
    </message>
    <message id="Schedules.Editor.StatefulOn">
        <source>Each run remembers earlier runs and builds on them. Best for ongoing tracking; context grows over time.</source>
        <translation>各実行は以前の実行を覚えていて、その上に積み重ねます。継続的な追跡に最適です。コンテキストは時間とともに増えていきます。</translation>
    </message>
    <message id="Schedules.Editor.StatefulOff">
        <source>Each run starts fresh and independent. Best for digests, polling, and PR reviews.</source>
        <translation>各実行は毎回まっさらな状態から独立して始まります。ダイジェスト、ポーリング、PRレビューに最適です。</translation>
    </message>
    <message id="步骤 %1 / 2">
        <source>步骤 %1 / 2</source>
        <translation>ステップ %1 / 2</translation>
    </message>
    <message id="你的岗位是？">
        <source>你的岗位是？</source>
        <translation>あなたの職種は？</translation>
    </message>
    <message id="帮助我们推荐最合适的功能和默认工作流。">
        <source>帮助我们推荐最合适的功能和默认工作流。</source>
        <translation>最適な機能とデフォルトのワークフローをおすすめするために使います。</translation>
    </message>
    <message id="请描述你的岗位…">
        <source>请描述你的岗位…</source>
        <translation>職種を入力してください…</translation>
    </message>
    <message id="下一步">
        <source>下一步</source>
        <translation>次へ</translation>
    </message>
    <message id="你想让 Vantor 帮你做什么？">
        <source>你想让 Vantor 帮你做什么？</source>
        <translation>Vantor に何を手伝ってほしいですか？</translation>
    </message>
    <message id="可多选，之后也可以继续调整。">
        <source>可多选，之后也可以继续调整。</source>
        <translation>複数選択できます。あとから変更することもできます。</translation>
    </message>
    <message id="还有想补充的？">
        <source>还有想补充的？</source>
        <translation>ほかに追加したいことはありますか？</translation>
    </message>
    <message id="上一步">
        <source>上一步</source>
        <translation>戻る</translation>
    </message>
    <message id="完成">
        <source>完成</source>
        <translation>完了</translation>
    </message>
    <message id="提交中…">
        <source>提交中…</source>
        <translation>送信中…</translation>
    </message>
    <message id="提交失败，请重试">
        <source>提交失败，请重试</source>
        <translation>送信できませんでした。もう一度お試しください。</translation>
    </message>
    <message id="让 AI 帮你加速增长，简单又好用">
        <source>让 AI 帮你加速增长，简单又好用</source>
        <translation>AI で成長を加速。シンプルで使いやすく</translation>
    </message>
    <message id="告诉我们一些关于你的事">
        <source>告诉我们一些关于你的事</source>
        <translation>あなたについて少し教えてください</translation>
    </message>
    <message id="Skills.Tab.Installed">
        <source>Installed</source>
        <translation>インストール済み</translation>
    </message>
    <message id="Skills.Tab.PublicStore">
        <source>Public store</source>
        <translation>公開ストア</translation>
    </message>
    <message id="Skills.Tab.Official">
        <source>Official</source>
        <translation>公式</translation>
    </message>
    <message id="Skills.Detail.NoSelection">
        <source>No skill selected</source>
        <translation>スキルが選択されていません</translation>
    </message>
    <message id="Skills.Detail.LoadFailed">
        <source>Couldn't load this skill.</source>
        <translation>このスキルを読み込めませんでした。</translation>
    </message>
    <message id="Skills.Secrets.Tag.Required">
        <source>Needs secrets</source>
        <translation>シークレットが必要です</translation>
    </message>
    <message id="Skills.Secrets.ConfigureMenu">
        <source>Configure secrets…</source>
        <translation>シークレットを設定…</translation>
    </message>
    <message id="Skills.Installed.Edit">
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message id="Skills.Detail.Uninstall">
        <source>Uninstall</source>
        <translation>アンインストール</translation>
    </message>
    <message id="Skills.Installed.ViewDetails">
        <source>View details</source>
        <translation>詳細を表示</translation>
    </message>
    <message id="Skills.Source.Bundled">
        <source>Built-in</source>
        <translation>組み込み</translation>
    </message>
    <message id="Skills.Source.Local">
        <source>Created by you</source>
        <translation>自分で作成</translation>
    </message>
    <message id="Skills.Source.Marketplace">
        <source>From the marketplace</source>
        <translation>マーケットプレイスから</translation>
    </message>
    <message id="Skills.Detail.Description">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="Skills.Detail.NoDescription">
        <source>No description</source>
        <translation>説明はありません</translation>
    </message>
    <message id="Skills.Detail.Secrets">
        <source>Secrets</source>
        <translation>シークレット</translation>
    </message>
    <message id="Skills.Detail.Secrets.Missing">
        <source>Some secrets are missing</source>
        <translation>一部のシークレットが未設定です</translation>
    </message>
    <message id="Skills.Detail.Secrets.Configured">
        <source>All secrets are configured</source>
        <translation>すべてのシークレットが設定済みです</translation>
    </message>
    <message id="Skills.Detail.Prompt">
        <source>Prompt</source>
        <translation>プロンプト</translation>
    </message>
    <message id="Skills.Store.Detail.LoadFailed">
        <source>Couldn't load this skill's details.</source>
        <translation>このスキルの詳細を読み込めませんでした。</translation>
    </message>
    <message id="Skills.Store.Empty.Retry">
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message id="Skills.Detail.Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="Skills.Store.Action.Install">
        <source>Install</source>
        <translation>インストール</translation>
    </message>
    <message id="Skills.Store.Action.Installing">
        <source>Installing…</source>
        <translation>インストール中…</translation>
    </message>
    <message id="Skills.Store.Action.Installed">
        <source>Installed</source>
        <translation>インストール済み</translation>
    </message>
    <message id="Skills.Detail.ViewOnPondrix">
        <source>View on Pondrix</source>
        <translation>Pondrix で表示</translation>
    </message>
    <message id="Skills.Detail.InstalledByFormat">
        <source>Installed · by %1 · v%2</source>
        <translation>インストール済み · %1 · v%2</translation>
    </message>
    <message id="Skills.Detail.AuthorFormat">
        <source>by %1</source>
        <translation>作者: %1</translation>
    </message>
    <message id="Skills.Detail.Section.Version">
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message id="Skills.Detail.Section.License">
        <source>License</source>
        <translation>ライセンス</translation>
    </message>
    <message id="Skills.Detail.Section.Downloads">
        <source>Downloads</source>
        <translation>ダウンロード</translation>
    </message>
    <message id="Skills.Detail.Section.Stars">
        <source>Stars</source>
        <translation>スター</translation>
    </message>
    <message id="Skills.Detail.Section.Security">
        <source>Security</source>
        <translation>セキュリティ</translation>
    </message>
    <message id="Skills.Detail.PreviewLabel">
        <source>SKILL.md preview</source>
        <translation>SKILL.md のプレビュー</translation>
    </message>
    <message id="Skills.NoMatches">
        <source>No matching skills</source>
        <translation>一致するスキルはありません</translation>
    </message>
    <message id="Skills.Installed.Empty.Title">
        <source>No skills installed yet</source>
        <translation>まだスキルがインストールされていません</translation>
    </message>
    <message id="Skills.Installed.Empty.Subtitle">
        <source>Skills teach your agents how to do a task your way. Install one or create your own.</source>
        <translation>スキルは、タスクをあなたのやり方でこなす方法をエージェントに教えます。インストールするか、自分で作成しましょう。</translation>
    </message>
    <message id="Skills.Installed.Empty.BrowseLink">
        <source>Browse the marketplace</source>
        <translation>マーケットプレイスを見る</translation>
    </message>
    <message id="Skills.Installed.Empty.ForExample">
        <source>For example:</source>
        <translation>例:</translation>
    </message>
    <message id="• &quot;%1&quot;">
        <source>• "%1"</source>
        <translation>• 「%1」</translation>
    </message>
    <message id="Create skill">
        <source>Create skill</source>
        <translation>スキルを作成</translation>
    </message>
    <message id="Search skills">
        <source>Search skills</source>
        <translation>スキルを検索</translation>
    </message>
    <message id="Skills.Upload.UploadingFormat">
        <source>Uploading %1…</source>
        <translation>%1 をアップロード中…</translation>
    </message>
    <message id="Skills.Store.PageFormat">
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message id="Skills.Store.Empty.RegistryDown.Title">
        <source>The skill registry can't be reached right now.</source>
        <translation>現在スキルレジストリに接続できません。</translation>
    </message>
    <message id="Skills.Official.LoadFailed">
        <source>Couldn't load the official skills.</source>
        <translation>公式スキルを読み込めませんでした。</translation>
    </message>
    <message id="Skills.Official.Empty.Title">
        <source>No official skills available</source>
        <translation>利用できる公式スキルはありません</translation>
    </message>
    <message id="Skills.Secrets.Title">
        <source>Configure secrets</source>
        <translation>シークレットを設定</translation>
    </message>
    <message id="Skills.Secrets.Description">
        <source>“%1” needs these values to work. They are stored on this computer and never shown again.</source>
        <translation>「%1」の動作にはこれらの値が必要です。値はこのコンピュータに保存され、再表示されません。</translation>
    </message>
    <message id="Skills.Secrets.Configured">
        <source>Configured</source>
        <translation>設定済み</translation>
    </message>
    <message id="Skills.Secrets.Placeholder.Update">
        <source>Enter a new value to replace it</source>
        <translation>置き換える新しい値を入力</translation>
    </message>
    <message id="Skills.Secrets.Placeholder.Enter">
        <source>Enter value</source>
        <translation>値を入力</translation>
    </message>
    <message id="Skills.Secrets.Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="Skills.Secrets.Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="Skills.Uninstall.TitleFormat">
        <source>Uninstall “%1”?</source>
        <translation>「%1」をアンインストールしますか？</translation>
    </message>
    <message id="Skills.Uninstall.SimpleBody">
        <source>The skill will be removed from this computer.</source>
        <translation>このスキルはこのコンピュータから削除されます。</translation>
    </message>
    <message id="Skills.Uninstall.WarningBody">
        <source>These agents use this skill and will no longer have it.</source>
        <translation>これらのエージェントがこのスキルを使用しています。削除すると使えなくなります。</translation>
    </message>
    <message id="Skills.Uninstall.Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="Skills.Uninstall.Remove">
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message id="Skills.Uninstall.RemoveAnyway">
        <source>Remove anyway</source>
        <translation>それでも削除</translation>
    </message>
    <message id="Skills.Upload.Compare.Title">
        <source>Compare skills</source>
        <translation>スキルを比較</translation>
    </message>
    <message id="Skills.Upload.Compare.Subtitle">
        <source>A skill named “%1” is already installed.</source>
        <translation>「%1」という名前のスキルはすでにインストールされています。</translation>
    </message>
    <message id="Skills.Upload.Compare.AskVantor">
        <source>Ask Vantor to merge</source>
        <translation>Vantor に統合を依頼</translation>
    </message>
    <message id="Skills.Upload.Compare.TagExisting">
        <source>INSTALLED</source>
        <translation>インストール済み</translation>
    </message>
    <message id="Skills.Upload.Compare.TagNew">
        <source>NEW</source>
        <translation>新規</translation>
    </message>
    <message id="Skills.Upload.Compare.FieldDescription">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="Skills.Upload.Compare.FieldPrompt">
        <source>Prompt</source>
        <translation>プロンプト</translation>
    </message>
    <message id="Skills.Upload.Compare.KeepExisting">
        <source>Keep installed</source>
        <translation>インストール済みを残す</translation>
    </message>
    <message id="Skills.Upload.Compare.UseNew">
        <source>Use new</source>
        <translation>新しいものを使う</translation>
    </message>
    <message id="Skills.Detail.Close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="ZIP only · max 50 MB">
        <source>ZIP only · max 50 MB</source>
        <translation>ZIP のみ · 最大 50 MB</translation>
    </message>
    <message id="Too many requests, retry in a moment">
        <source>Too many requests, retry in a moment</source>
        <translation>リクエストが多すぎます。しばらくしてから再試行してください</translation>
    </message>
    <message id="Failed to refresh WeCom bots">
        <source>Failed to refresh WeCom bots</source>
        <translation>WeCom ボットを更新できませんでした</translation>
    </message>
    <message id="Failed to refresh WeCom bots — please try again">
        <source>Failed to refresh WeCom bots — please try again</source>
        <translation>WeCom ボットを更新できませんでした — もう一度お試しください</translation>
    </message>
    <message id="Failed to refresh WeChat accounts">
        <source>Failed to refresh WeChat accounts</source>
        <translation>WeChat アカウントを更新できませんでした</translation>
    </message>
    <message id="Failed to refresh WeChat accounts — please try again">
        <source>Failed to refresh WeChat accounts — please try again</source>
        <translation>WeChat アカウントを更新できませんでした — もう一度お試しください</translation>
    </message>
    <message id="Failed to refresh Teams bots">
        <source>Failed to refresh Teams bots</source>
        <translation>Teams ボットを更新できませんでした</translation>
    </message>
    <message id="Failed to refresh Teams bots — please try again">
        <source>Failed to refresh Teams bots — please try again</source>
        <translation>Teams ボットを更新できませんでした — もう一度お試しください</translation>
    </message>
    <message id="Failed to refresh Feishu bots">
        <source>Failed to refresh Feishu bots</source>
        <translation>Feishu ボットを更新できませんでした</translation>
    </message>
    <message id="Failed to refresh Feishu bots — please try again">
        <source>Failed to refresh Feishu bots — please try again</source>
        <translation>Feishu ボットを更新できませんでした — もう一度お試しください</translation>
    </message>
    <message id="Failed to refresh LINE status">
        <source>Failed to refresh LINE status</source>
        <translation>LINE の状態を更新できませんでした</translation>
    </message>
    <message id="Failed to refresh LINE status — please try again">
        <source>Failed to refresh LINE status — please try again</source>
        <translation>LINE の状態を更新できませんでした — もう一度お試しください</translation>
    </message>
    <message id="Create schedule">
        <source>Create schedule</source>
        <translation>スケジュールを作成</translation>
    </message>
    <message id="Delete Schedule?">
        <source>Delete Schedule?</source>
        <translation>スケジュールを削除しますか？</translation>
    </message>
    <message id="For example:">
        <source>For example:</source>
        <translation>例:</translation>
    </message>
    <message id="Just tell the AI in chat and it will set up automatic tasks for you.">
        <source>Just tell the AI in chat and it will set up automatic tasks for you.</source>
        <translation>チャットで AI に伝えるだけで、自動タスクを設定してくれます。</translation>
    </message>
    <message id="Last run: %@">
        <source>Last run: %1</source>
        <translation>前回の実行: %1</translation>
    </message>
    <message id="Pause">
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message id="Refresh sessions">
        <source>Refresh sessions</source>
        <translation>セッションを更新</translation>
    </message>
    <message id="Resume">
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message id="Schedules.Active">
        <source>Active</source>
        <translation>有効</translation>
    </message>
    <message id="Schedules.All">
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message id="Schedules.CollapsePrompt">
        <source>Show less</source>
        <translation>折りたたむ</translation>
    </message>
    <message id="Schedules.DefaultAgent">
        <source>Default agent</source>
        <translation>デフォルトのエージェント</translation>
    </message>
    <message id="Schedules.DeleteKeepsSessions">
        <source>The sessions this schedule already produced are kept.</source>
        <translation>このスケジュールがこれまでに作成したセッションは残ります。</translation>
    </message>
    <message id="Schedules.ExampleLine">
        <source>• "%1"</source>
        <translation>• 「%1」</translation>
    </message>
    <message id="Schedules.ExpandPrompt">
        <source>Show full prompt</source>
        <translation>プロンプト全体を表示</translation>
    </message>
    <message id="Schedules.FreshRun">
        <source>Each run starts fresh</source>
        <translation>毎回新しく実行</translation>
    </message>
    <message id="Schedules.NeedsRepair">
        <source>Needs repair</source>
        <translation>修復が必要</translation>
    </message>
    <message id="Schedules.NextRun">
        <source>Next run %1</source>
        <translation>次回の実行 %1</translation>
    </message>
    <message id="Schedules.NoMatches">
        <source>No schedules match.</source>
        <translation>一致するスケジュールはありません。</translation>
    </message>
    <message id="Schedules.NoSessions">
        <source>No sessions yet</source>
        <translation>まだセッションはありません</translation>
    </message>
    <message id="Schedules.NoSessionsHint">
        <source>Sessions appear here after this schedule runs.</source>
        <translation>このスケジュールが実行されると、ここにセッションが表示されます。</translation>
    </message>
    <message id="Schedules.Paused">
        <source>Paused</source>
        <translation>一時停止中</translation>
    </message>
    <message id="Schedules.RelatedSessions">
        <source>Related sessions</source>
        <translation>関連セッション</translation>
    </message>
    <message id="Schedules.Search">
        <source>Search schedules</source>
        <translation>スケジュールを検索</translation>
    </message>
    <message id="Schedules.SelectTask">
        <source>Select a scheduled task</source>
        <translation>スケジュールされたタスクを選択してください</translation>
    </message>
    <message id="Schedules.SessionFilterUnavailable">
        <source>Update required</source>
        <translation>アップデートが必要です</translation>
    </message>
    <message id="Schedules.SessionFilterUnavailableHint">
        <source>Update the engine to see the sessions each schedule produced.</source>
        <translation>各スケジュールが作成したセッションを表示するには、エンジンをアップデートしてください。</translation>
    </message>
    <message id="Schedules.Stateful">
        <source>Runs share context</source>
        <translation>実行間でコンテキストを共有</translation>
    </message>
    <message id="Schedules.Untitled">
        <source>Untitled schedule</source>
        <translation>無題のスケジュール</translation>
    </message>
    <message id="Set up scheduled tasks">
        <source>Set up scheduled tasks</source>
        <translation>スケジュールされたタスクを設定</translation>
    </message>
    <message id="·">
        <source>·</source>
        <translation>·</translation>
    </message>
    <message id="island.row.working">
        <source>Working…</source>
        <translation>作業中…</translation>
    </message>
    <message id="island.row.needsApproval">
        <source>Needs your approval</source>
        <translation>承認が必要です</translation>
    </message>
    <message id="island.row.needsResponse">
        <source>Needs your answer</source>
        <translation>回答が必要です</translation>
    </message>
    <message id="island.row.finished">
        <source>Finished</source>
        <translation>完了</translation>
    </message>
    <message id="island.pill.done">
        <source>No tasks running</source>
        <translation>実行中のタスクはありません</translation>
    </message>
    <message id="zop.micoff.pill.off">
        <source>Mic off · %1 to restore</source>
        <translation>マイクオフ · %1 で再開</translation>
    </message>
    <message id="zop.micoff.pill.off.click">
        <source>Mic off</source>
        <translation>マイクオフ</translation>
    </message>
    <message id="zop.micoff.pill.hint">
        <source>%1 to turn the mic off</source>
        <translation>%1 でマイクをオフ</translation>
    </message>
    <message id="zop.micoff.hud.off">
        <source>Mic off · %1 to restore</source>
        <translation>マイクオフ · %1 で再開</translation>
    </message>
    <message id="zop.micoff.hud.off.click">
        <source>Mic off · click to restore</source>
        <translation>マイクオフ · クリックで再開</translation>
    </message>
    <message id="zop.micoff.hud.hint">
        <source>%1 to turn the mic off · Esc to end the call</source>
        <translation>%1 でマイクをオフ · Esc で通話を終了</translation>
    </message>
    <message id="zop.micoff.hud.hint.click">
        <source>Click the mic to turn it off · Esc to end the call</source>
        <translation>マイクをクリックしてオフ · Esc で通話を終了</translation>
    </message>
    <message id="zop.hud.end_call">
        <source>End call</source>
        <translation>通話を終了</translation>
    </message>
    <message id="island.approval.allow">
        <source>Allow</source>
        <translation>許可</translation>
    </message>
    <message id="island.approval.deny">
        <source>Deny</source>
        <translation>拒否</translation>
    </message>
    <message id="island.approval.error">
        <source>Not sent. Try again.</source>
        <translation>決定を送信できませんでした。もう一度お試しください。</translation>
    </message>
    <message id="island.question.skipError">
        <source>Couldn’t skip this question. Try again.</source>
        <translation>この質問をスキップできませんでした。もう一度お試しください。</translation>
    </message>
    <message id="island.pending.dismiss">
        <source>Not now</source>
        <translation>後で</translation>
    </message>
    <message id="island.pending.showAll">
        <source>Show all tasks</source>
        <translation>すべてのタスクを表示</translation>
    </message>
    <message id="island.empty">
        <source>No tasks right now</source>
        <translation>現在タスクはありません</translation>
    </message>
    <message id="island.mute">
        <source>Mute</source>
        <translation>消音</translation>
    </message>
    <message id="island.unmute">
        <source>Unmute</source>
        <translation>消音を解除</translation>
    </message>
    <message id="island.pin">
        <source>Pin</source>
        <translation>固定</translation>
    </message>
    <message id="island.unpin">
        <source>Unpin</source>
        <translation>固定を解除</translation>
    </message>
    <message id="island.settings">
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message id="Agent.Create.Unavailable">
        <source>The agent could not be created: the engine is not connected.</source>
        <translation>エンジンに接続されていないため、エージェントを作成できません。</translation>
    </message>
    <message id="Agent.Section.Configuration">
        <source>Configuration</source>
        <translation>設定</translation>
    </message>
    <message id="Agent.Section.Examples">
        <source>Examples</source>
        <translation>例</translation>
    </message>
    <message id="Agent.Section.Profile">
        <source>Profile</source>
        <translation>プロフィール</translation>
    </message>
    <message id="Agent.Section.StarterPrompts">
        <source>Starter prompts</source>
        <translation>はじめのプロンプト</translation>
    </message>
    <message id="Agent.Bubble.Profile">
        <source>Here&apos;s what I&apos;m good at.</source>
        <translation>私の得意なことです。</translation>
    </message>
    <message id="Agent.Bubble.StarterPrompts">
        <source>Pick one and I&apos;ll get started.</source>
        <translation>ひとつ選べばすぐに始めます。</translation>
    </message>
    <message id="Agent.Bubble.Chat">
        <source>Let&apos;s chat!</source>
        <translation>話しましょう！</translation>
    </message>
    <message id="All">
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message id="Always approve">
        <source>Always approve</source>
        <translation>常に承認</translation>
    </message>
    <message id="Always ask">
        <source>Always ask</source>
        <translation>常に確認</translation>
    </message>
    <message id="Builtin">
        <source>Builtin</source>
        <translation>組み込み</translation>
    </message>
    <message id="Chat">
        <source>Chat</source>
        <translation>チャット</translation>
    </message>
    <message id="Configuration">
        <source>Configuration</source>
        <translation>設定</translation>
    </message>
    <message id="Copied to clipboard">
        <source>Copied to clipboard</source>
        <translation>クリップボードにコピーしました</translation>
    </message>
    <message id="Creating…">
        <source>Creating…</source>
        <translation>作成中…</translation>
    </message>
    <message id="Custom">
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message id="Customized">
        <source>Customized</source>
        <translation>カスタマイズ済み</translation>
    </message>
    <message id="Customize.Agents">
        <source>Agents</source>
        <translation>エージェント</translation>
    </message>
    <message id="Customize.Commands">
        <source>Commands</source>
        <translation>コマンド</translation>
    </message>
    <message id="Customize.MemoryEnabled">
        <source>Memory enabled</source>
        <translation>メモリ有効</translation>
    </message>
    <message id="Customize.Skills">
        <source>Skills</source>
        <translation>スキル</translation>
    </message>
    <message id="Customize.WorkforceSummary">
        <source>%1 official · %2 custom · %3 with memory</source>
        <translation>公式 %1 · カスタム %2 · メモリあり %3</translation>
    </message>
    <message id="Done">
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message id="Follow user&apos;s language">
        <source>Follow user&apos;s language</source>
        <translation>ユーザーの言語に合わせる</translation>
    </message>
    <message id="Inherit">
        <source>Inherit</source>
        <translation>継承</translation>
    </message>
    <message id="Inherit global default">
        <source>Inherit global default</source>
        <translation>グローバル既定を継承</translation>
    </message>
    <message id="New Agent">
        <source>New Agent</source>
        <translation>新しいエージェント</translation>
    </message>
    <message id="No matches">
        <source>No matches</source>
        <translation>一致なし</translation>
    </message>
    <message id="No skills attached">
        <source>No skills attached</source>
        <translation>スキルはありません</translation>
    </message>
    <message id="None">
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message id="Reset to Default">
        <source>Reset to Default</source>
        <translation>デフォルトに戻す</translation>
    </message>
    <message id="View full">
        <source>View full</source>
        <translation>全文を表示</translation>
    </message>
    <message id="You&apos;ll configure the system prompt, model, tools, and other settings on the next screen.">
        <source>You&apos;ll configure the system prompt, model, tools, and other settings on the next screen.</source>
        <translation>システムプロンプト、モデル、ツールなどの設定は次の画面で行います。</translation>
    </message>
    <message id="ClaudeMigrate.Title">
        <source>Import from Claude Code</source>
        <translation>Claude Code から読み込む</translation>
    </message>
    <message id="ClaudeMigrate.Loading">
        <source>Reading your Claude Code setup…</source>
        <translation>Claude Code の設定を読み込んでいます…</translation>
    </message>
    <message id="ClaudeMigrate.Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="ClaudeMigrate.Import">
        <source>Import</source>
        <translation>読み込む</translation>
    </message>
    <message id="ClaudeMigrate.Done">
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message id="ClaudeMigrate.Close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="ClaudeMigrate.Retry">
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message id="ClaudeMigrate.Preview.StaleNotice">
        <source>Your Claude Code files changed, so this is a new plan. Please review it again.</source>
        <translation>Claude Code のファイルが変更されたため、新しいプランを用意しました。もう一度ご確認ください。</translation>
    </message>
    <message id="ClaudeMigrate.Preview.WeWillImport">
        <source>We will import:</source>
        <translation>読み込む項目:</translation>
    </message>
    <message id="ClaudeMigrate.Preview.WeWillSkip">
        <source>We will skip (already present):</source>
        <translation>スキップする項目（既にあります）:</translation>
    </message>
    <message id="ClaudeMigrate.Preview.NoSecretsCopied">
        <source>No secrets are copied. MCP servers that need API keys are imported switched off.</source>
        <translation>秘密情報はコピーされません。API キーが必要な MCP サーバーはオフの状態で読み込まれます。</translation>
    </message>
    <message id="ClaudeMigrate.Category.GlobalRules">
        <source>Global rules (CLAUDE.md)</source>
        <translation>グローバルルール（CLAUDE.md）</translation>
    </message>
    <message id="ClaudeMigrate.Applying">
        <source>Importing…</source>
        <translation>読み込んでいます…</translation>
    </message>
    <message id="ClaudeMigrate.Applying.DoNotQuit">
        <source>Please keep Vantor open until the import finishes.</source>
        <translation>読み込みが終わるまで Vantor を閉じないでください。</translation>
    </message>
    <message id="ClaudeMigrate.Result.Title">
        <source>Import complete</source>
        <translation>読み込みが完了しました</translation>
    </message>
    <message id="ClaudeMigrate.Result.PartialTitle">
        <source>Import partly complete</source>
        <translation>一部を読み込みました</translation>
    </message>
    <message id="ClaudeMigrate.Result.PartialBanner">
        <source>Some items could not be imported; the rest were.</source>
        <translation>一部の項目を読み込めませんでした。その他は読み込まれました。</translation>
    </message>
    <message id="ClaudeMigrate.Imported.Skills">
        <source>Skills</source>
        <translation>スキル</translation>
    </message>
    <message id="ClaudeMigrate.Imported.Agents">
        <source>Agents</source>
        <translation>エージェント</translation>
    </message>
    <message id="ClaudeMigrate.Imported.Commands">
        <source>Commands</source>
        <translation>コマンド</translation>
    </message>
    <message id="ClaudeMigrate.Imported.CommandsAsSkills">
        <source>(as skills)</source>
        <translation>（スキルとして）</translation>
    </message>
    <message id="ClaudeMigrate.Imported.GlobalRules">
        <source>Global rules</source>
        <translation>グローバルルール</translation>
    </message>
    <message id="ClaudeMigrate.Imported.MCPServers">
        <source>MCP servers</source>
        <translation>MCP サーバー</translation>
    </message>
    <message id="ClaudeMigrate.Result.FailedOn %@ %@: %@">
        <source>Failed on %1 %2: %3</source>
        <translation>%1 %2 で失敗しました: %3</translation>
    </message>
    <message id="ClaudeMigrate.Result.MCPDisabledHeader">
        <source>Some MCP servers were imported switched off</source>
        <translation>一部の MCP サーバーはオフの状態で読み込まれました</translation>
    </message>
    <message id="ClaudeMigrate.Result.NeedsAPIKey">
        <source>These need an API key:</source>
        <translation>API キーが必要です:</translation>
    </message>
    <message id="ClaudeMigrate.Result.NeedsReconfig">
        <source>These need to be set up again:</source>
        <translation>再設定が必要です:</translation>
    </message>
    <message id="ClaudeMigrate.Result.GlobalRulesInherit">
        <source>Your agents now follow your global rules.</source>
        <translation>エージェントはグローバルルールに従うようになりました。</translation>
    </message>
    <message id="ClaudeMigrate.Failed.Title">
        <source>Import failed</source>
        <translation>読み込みに失敗しました</translation>
    </message>
    <message id="ClaudeMigrate.Count.Yes">
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message id="ClaudeMigrate.Count.No">
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message id="ClaudeMigrate.Count.Partial %lld/%lld">
        <source>%1 of %2</source>
        <translation>%2 件中 %1 件</translation>
    </message>
    <message id="ClaudeMigrate.Error.NothingFound">
        <source>No Claude Code setup was found on this computer.</source>
        <translation>このコンピュータに Claude Code の設定が見つかりませんでした。</translation>
    </message>
    <message id="ClaudeMigrate.Error.EngineOutdated">
        <source>Vantor Engine is out of date and can't import yet. Update it and try again.</source>
        <translation>Vantor Engine が古いため読み込めません。更新してからもう一度お試しください。</translation>
    </message>
    <message id="ClaudeMigrate.Error.InProgress">
        <source>Another import is already running. Please wait for it to finish.</source>
        <translation>別の読み込みが実行中です。終わるまでお待ちください。</translation>
    </message>
    <message id="ClaudeMigrate.Error.PlanLost">
        <source>The import plan is no longer available. Please try again.</source>
        <translation>読み込みプランが利用できなくなりました。もう一度お試しください。</translation>
    </message>
    <message id="ClaudeMigrate.Error.PlanStaleRetry">
        <source>Your Claude Code files keep changing. Please try again once they settle.</source>
        <translation>Claude Code のファイルが変更され続けています。落ち着いてからもう一度お試しください。</translation>
    </message>
    <message id="ClaudeMigrate.Error.ApplyFailed">
        <source>The import failed:</source>
        <translation>読み込みに失敗しました:</translation>
    </message>
    <message id="ClaudeMigrate.Error.UnknownResult">
        <source>The engine reported an unexpected result</source>
        <translation>エンジンが予期しない結果を返しました</translation>
    </message>
    <message id="ClaudeMigrate.Error.Generic">
        <source>Something went wrong. Please try again.</source>
        <translation>問題が発生しました。もう一度お試しください。</translation>
    </message>
    <message id="Your Claude Code files changed since we previewed.">
        <source>Your Claude Code files changed since we previewed.</source>
        <translation>プレビュー後に Claude Code のファイルが変更されました。</translation>
    </message>
    <message id="Import failed: %1">
        <source>Import failed: %1</source>
        <translation>読み込みに失敗しました: %1</translation>
    </message>
    <message id="Daemon error (%1): %2">
        <source>Daemon error (%1): %2</source>
        <translation>デーモンエラー (%1): %2</translation>
    </message>
    <message id="Nothing found to import from Claude Code.">
        <source>Nothing found to import from Claude Code.</source>
        <translation>Claude Code から読み込めるものが見つかりませんでした。</translation>
    </message>
    <message id="Import plan was lost. Please run preview again.">
        <source>Import plan was lost. Please run preview again.</source>
        <translation>読み込みプランが失われました。もう一度プレビューしてください。</translation>
    </message>
    <message id="Import plan expired. Please run preview again.">
        <source>Import plan expired. Please run preview again.</source>
        <translation>読み込みプランの期限が切れました。もう一度プレビューしてください。</translation>
    </message>
    <message id="Another import is already running. Please wait.">
        <source>Another import is already running. Please wait.</source>
        <translation>別の読み込みが実行中です。お待ちください。</translation>
    </message>
    <message id="Vantor Engine is out of date and doesn't support import yet.">
        <source>Vantor Engine is out of date and doesn't support import yet.</source>
        <translation>Vantor Engine が古いため、まだ読み込みに対応していません。</translation>
    </message>
    <message id="ClaudeMigrate.Category.Skills.%lld" numerus="yes">
        <source>%n skills</source>
        <translation>
            <numerusform>スキル %n 件</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.Agents.%lld" numerus="yes">
        <source>%n agents</source>
        <translation>
            <numerusform>エージェント %n 件</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.Commands.%lld" numerus="yes">
        <source>%n commands (as skills)</source>
        <translation>
            <numerusform>コマンド %n 件（スキルとして）</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.MCPServers.%lld" numerus="yes">
        <source>%n MCP servers</source>
        <translation>
            <numerusform>MCP サーバー %n 件</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Category.MCPServers.NeedKeys.%lld.%lld" numerus="yes">
        <source>%n MCP servers (%1 need API keys)</source>
        <translation>
            <numerusform>MCP サーバー %n 件（%1 件は API キーが必要）</numerusform>
        </translation>
    </message>
    <message id="ClaudeMigrate.Result.SkippedHeader %lld" numerus="yes">
        <source>Skipped %n items:</source>
        <translation>
            <numerusform>%n 件をスキップしました:</numerusform>
        </translation>
    </message>
    <message id="Working">
        <source>Working</source>
        <translation>作業中</translation>
    </message>
    <message id="Observe">
        <source>Observe</source>
        <translation>観察</translation>
    </message>
    <message id="Focus app">
        <source>Focus app</source>
        <translation>アプリにフォーカス</translation>
    </message>
    <message id="Launch app">
        <source>Launch app</source>
        <translation>アプリを起動</translation>
    </message>
    <message id="Click">
        <source>Click</source>
        <translation>クリック</translation>
    </message>
    <message id="Press">
        <source>Press</source>
        <translation>押す</translation>
    </message>
    <message id="Secondary click">
        <source>Secondary click</source>
        <translation>副ボタンクリック</translation>
    </message>
    <message id="Move pointer">
        <source>Move pointer</source>
        <translation>ポインタを移動</translation>
    </message>
    <message id="Drag">
        <source>Drag</source>
        <translation>ドラッグ</translation>
    </message>
    <message id="Select text">
        <source>Select text</source>
        <translation>テキストを選択</translation>
    </message>
    <message id="Set value">
        <source>Set value</source>
        <translation>値を設定</translation>
    </message>
    <message id="Type text">
        <source>Type text</source>
        <translation>テキストを入力</translation>
    </message>
    <message id="Press key">
        <source>Press key</source>
        <translation>キーを押す</translation>
    </message>
    <message id="Keyboard shortcut">
        <source>Keyboard shortcut</source>
        <translation>キーボードショートカット</translation>
    </message>
    <message id="Scroll">
        <source>Scroll</source>
        <translation>スクロール</translation>
    </message>
    <message id="Wait">
        <source>Wait</source>
        <translation>待機</translation>
    </message>
    <message id="Capture">
        <source>Capture</source>
        <translation>キャプチャ</translation>
    </message>
    <message id="Inspect image">
        <source>Inspect image</source>
        <translation>画像を確認</translation>
    </message>
    <message id="Unknown app">
        <source>Unknown app</source>
        <translation>不明なアプリ</translation>
    </message>
    <message id="Computer">
        <source>Computer</source>
        <translation>コンピュータ</translation>
    </message>
    <message id="Projects.Editor.CreateTitle">
        <source>New Project</source>
        <translation>新しいプロジェクト</translation>
    </message>
    <message id="Projects.Editor.EditTitle">
        <source>Edit Project</source>
        <translation>プロジェクトを編集</translation>
    </message>
    <message id="Projects.Editor.Name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="Projects.Editor.NamePlaceholder">
        <source>Project name</source>
        <translation>プロジェクト名</translation>
    </message>
    <message id="Projects.Editor.Description">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="Projects.Editor.DescriptionPlaceholder">
        <source>What is this project about?</source>
        <translation>このプロジェクトの内容は？</translation>
    </message>
    <message id="Projects.Editor.ThemeColor">
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message id="Projects.Editor.CustomColor">
        <source>Custom color</source>
        <translation>カスタムカラー</translation>
    </message>
    <message id="Projects.Editor.Icon">
        <source>Icon</source>
        <translation>アイコン</translation>
    </message>
    <message id="Projects.Editor.Instructions">
        <source>Instructions</source>
        <translation>指示</translation>
    </message>
    <message id="Projects.Editor.InstructionsCaption">
        <source>Every task in this project follows these instructions.</source>
        <translation>このプロジェクトのすべてのタスクがこの指示に従います。</translation>
    </message>
    <message id="Projects.Editor.Memory">
        <source>Memory</source>
        <translation>メモリー</translation>
    </message>
    <message id="Projects.Editor.MemoryCaption">
        <source>What the agent remembers about this project. You can correct it here.</source>
        <translation>エージェントがこのプロジェクトについて覚えていること。ここで修正できます。</translation>
    </message>
    <message id="Projects.Editor.Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="Projects.Editor.Saving">
        <source>Saving…</source>
        <translation>保存中…</translation>
    </message>
    <message id="Projects.Editor.SaveFailed">
        <source>The project could not be saved.</source>
        <translation>プロジェクトを保存できませんでした。</translation>
    </message>
    <message id="Projects.Delete.Title">
        <source>Delete Project?</source>
        <translation>プロジェクトを削除しますか？</translation>
    </message>
    <message id="Projects.Delete.Message">
        <source>“%1” will be deleted. Its chats stay, outside any project.</source>
        <translation>「%1」を削除します。チャットはプロジェクト外に残ります。</translation>
    </message>
    <message id="Projects.Delete.Confirm">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="Projects.Delete.Toast">
        <source>Project deleted</source>
        <translation>プロジェクトを削除しました</translation>
    </message>
    <message id="Projects.New">
        <source>New Project</source>
        <translation>新しいプロジェクト</translation>
    </message>
    <message id="Projects.Empty.Title">
        <source>No projects yet</source>
        <translation>プロジェクトはまだありません</translation>
    </message>
    <message id="Projects.Empty.Subtitle">
        <source>Group related chats with shared instructions and memory.</source>
        <translation>関連するチャットを共通の指示とメモリーでまとめます。</translation>
    </message>
    <message id="Projects.LoadFailed">
        <source>Projects could not be loaded</source>
        <translation>プロジェクトを読み込めませんでした</translation>
    </message>
    <message id="Projects.Move.NoMatches">
        <source>No matching projects</source>
        <translation>一致するプロジェクトはありません</translation>
    </message>
    <message id="Projects.Move.SearchPlaceholder">
        <source>Search projects</source>
        <translation>プロジェクトを検索</translation>
    </message>
    <message id="Projects.Detail.SelectPrompt">
        <source>Select a project</source>
        <translation>プロジェクトを選択してください</translation>
    </message>
    <message id="Projects.Card.ChatCount" numerus="yes">
        <source>%Ln chats</source>
        <translation>
            <numerusform>%Ln 件のチャット</numerusform>
        </translation>
    </message>
    <message id="Active hours">
        <source>Active hours</source>
        <translation>稼働時間</translation>
    </message>
    <message id="Add Command">
        <source>Add Command</source>
        <translation>コマンドを追加</translation>
    </message>
    <message id="Add Watch Path">
        <source>Add Watch Path</source>
        <translation>監視パスを追加</translation>
    </message>
    <message id="Agent default">
        <source>Agent default</source>
        <translation>エージェントのデフォルト</translation>
    </message>
    <message id="Agent reacts to file changes in these directories. Glob is optional (empty = all files).">
        <source>Agent reacts to file changes in these directories. Glob is optional (empty = all files).</source>
        <translation>エージェントはこれらのディレクトリ内のファイル変更に反応します。グロブは任意です（空 = すべてのファイル）。</translation>
    </message>
    <message id="Agent-scoped slash commands. Name becomes /name in chat.">
        <source>Agent-scoped slash commands. Name becomes /name in chat.</source>
        <translation>このエージェント専用のスラッシュコマンドです。名前はチャットで /name になります。</translation>
    </message>
    <message id="Allow list">
        <source>Allow list</source>
        <translation>許可リスト</translation>
    </message>
    <message id="Always replies in the user&apos;s language, even if the global default is locked">
        <source>Always replies in the user&apos;s language, even if the global default is locked</source>
        <translation>グローバルのデフォルトが固定されていても、常にユーザーの言語で返信します</translation>
    </message>
    <message id="Balanced">
        <source>Balanced</source>
        <translation>バランス</translation>
    </message>
    <message id="Browse…">
        <source>Browse…</source>
        <translation>参照…</translation>
    </message>
    <message id="Choose Avatar">
        <source>Choose Avatar</source>
        <translation>アバターを選択</translation>
    </message>
    <message id="Choose a directory to watch for file changes">
        <source>Choose a directory to watch for file changes</source>
        <translation>ファイル変更を監視するディレクトリを選択</translation>
    </message>
    <message id="Choose avatar image">
        <source>Choose avatar image</source>
        <translation>アバター画像を選択</translation>
    </message>
    <message id="Choose the MCP servers this agent can use.">
        <source>Choose the MCP servers this agent can use.</source>
        <translation>このエージェントが使える MCP サーバーを選択してください。</translation>
    </message>
    <message id="Choose which skills this agent can use.">
        <source>Choose which skills this agent can use.</source>
        <translation>このエージェントが使えるスキルを選択してください。</translation>
    </message>
    <message id="Colors">
        <source>Colors</source>
        <translation>カラー</translation>
    </message>
    <message id="Deep">
        <source>Deep</source>
        <translation>じっくり</translation>
    </message>
    <message id="Deny list">
        <source>Deny list</source>
        <translation>拒否リスト</translation>
    </message>
    <message id="Effort">
        <source>Effort</source>
        <translation>推論の深さ</translation>
    </message>
    <message id="Effort.Light">
        <source>Light</source>
        <translation>軽め</translation>
    </message>
    <message id="Enabled">
        <source>Enabled</source>
        <translation>有効</translation>
    </message>
    <message id="Filter skills">
        <source>Filter skills</source>
        <translation>スキルを絞り込む</translation>
    </message>
    <message id="Goals (HEARTBEAT.md)">
        <source>Goals (HEARTBEAT.md)</source>
        <translation>目標（HEARTBEAT.md）</translation>
    </message>
    <message id="Images">
        <source>Images</source>
        <translation>画像</translation>
    </message>
    <message id="Inherit all">
        <source>Inherit all</source>
        <translation>すべて継承</translation>
    </message>
    <message id="Inherit global servers">
        <source>Inherit global servers</source>
        <translation>グローバルのサーバーを継承</translation>
    </message>
    <message id="Inherit uses global setting. Override controls whether this agent asks before running tools.">
        <source>Inherit uses global setting. Override controls whether this agent asks before running tools.</source>
        <translation>「継承」はグローバル設定を使います。上書きすると、このエージェントがツールの実行前に確認するかどうかを指定できます。</translation>
    </message>
    <message id="Inheriting global default">
        <source>Inheriting global default</source>
        <translation>グローバルのデフォルトを継承中</translation>
    </message>
    <message id="Interval">
        <source>Interval</source>
        <translation>間隔</translation>
    </message>
    <message id="Large">
        <source>Large</source>
        <translation>ラージ</translation>
    </message>
    <message id="Large tier info">
        <source>Large tier info</source>
        <translation>ラージ階層について</translation>
    </message>
    <message id="Large uses a stronger model: higher quality, higher cost.">
        <source>Large uses a stronger model: higher quality, higher cost.</source>
        <translation>ラージはより強力なモデルを使います。品質は高く、コストも高くなります。</translation>
    </message>
    <message id="Max">
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message id="Medium">
        <source>Medium</source>
        <translation>ミディアム</translation>
    </message>
    <message id="Mode">
        <source>Mode</source>
        <translation>モード</translation>
    </message>
    <message id="No MCP servers enabled — add them in Integrations › MCP">
        <source>No MCP servers enabled — add them in Integrations › MCP</source>
        <translation>有効な MCP サーバーがありません — 連携 › MCP で追加してください</translation>
    </message>
    <message id="No folder selected">
        <source>No folder selected</source>
        <translation>フォルダが選択されていません</translation>
    </message>
    <message id="No skills installed — install skills from the Skills page">
        <source>No skills installed — install skills from the Skills page</source>
        <translation>スキルがインストールされていません — スキルページからインストールしてください</translation>
    </message>
    <message id="No skills match “%1”">
        <source>No skills match “%1”</source>
        <translation>「%1」に一致するスキルはありません</translation>
    </message>
    <message id="No skills selected">
        <source>No skills selected</source>
        <translation>スキルが選択されていません</translation>
    </message>
    <message id="Ongoing goals and priorities. If empty, heartbeat runs are skipped.">
        <source>Ongoing goals and priorities. If empty, heartbeat runs are skipped.</source>
        <translation>継続的な目標と優先事項です。空の場合、ハートビートの実行はスキップされます。</translation>
    </message>
    <message id="Point to specific project folders, not broad directories like ~/Code. Large trees with node_modules or build artifacts can exhaust system resources.">
        <source>Point to specific project folders, not broad directories like ~/Code. Large trees with node_modules or build artifacts can exhaust system resources.</source>
        <translation>~/Code のような広いディレクトリではなく、特定のプロジェクトフォルダを指定してください。node_modules やビルド成果物を含む大きなツリーはシステムリソースを使い果たすことがあります。</translation>
    </message>
    <message id="Remove">
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message id="ResponseDetail.Balanced">
        <source>Balanced</source>
        <translation>標準</translation>
    </message>
    <message id="ResponseDetail.Concise">
        <source>Concise</source>
        <translation>簡潔</translation>
    </message>
    <message id="ResponseDetail.Detailed">
        <source>Detailed</source>
        <translation>詳細</translation>
    </message>
    <message id="ResponseDetail.Title">
        <source>Response detail</source>
        <translation>応答の詳しさ</translation>
    </message>
    <message id="Select Skills…">
        <source>Select Skills…</source>
        <translation>スキルを選択…</translation>
    </message>
    <message id="Small">
        <source>Small</source>
        <translation>スモール</translation>
    </message>
    <message id="Upload Image">
        <source>Upload Image</source>
        <translation>画像をアップロード</translation>
    </message>
    <message id="e.g. *.go">
        <source>e.g. *.go</source>
        <translation>例: *.go</translation>
    </message>
    <message id="name">
        <source>name</source>
        <translation>名前</translation>
    </message>
    <message id="prompt template">
        <source>prompt template</source>
        <translation>プロンプトテンプレート</translation>
    </message>
    <message id="Tier">
        <source>Tier</source>
        <translation>階層</translation>
    </message>
    <message id="Loading…">
        <source>Loading…</source>
        <translation>読み込み中…</translation>
    </message>
    <message id="Loading">
        <source>Loading</source>
        <translation>読み込み中</translation>
    </message>
    <message id="Connected">
        <source>Connected</source>
        <translation>接続済み</translation>
    </message>
    <message id="Not connected">
        <source>Not connected</source>
        <translation>未接続</translation>
    </message>
    <message id="Idle">
        <source>Idle</source>
        <translation>待機中</translation>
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
        <translation>Slack チャンネルをエージェントに割り当て</translation>
    </message>
    <message id="Link your LINE account">
        <source>Link your LINE account</source>
        <translation>LINE アカウントを連携</translation>
    </message>
    <message id="Register Lark bots for group chats">
        <source>Register Lark bots for group chats</source>
        <translation>グループチャット用の Lark ボットを登録</translation>
    </message>
    <message id="Register Feishu bots for group chats">
        <source>Register Feishu bots for group chats</source>
        <translation>グループチャット用の Feishu ボットを登録</translation>
    </message>
    <message id="Register WeCom smart bots">
        <source>Register WeCom smart bots</source>
        <translation>WeCom スマートボットを登録</translation>
    </message>
    <message id="Scan to link your personal WeChat">
        <source>Scan to link your personal WeChat</source>
        <translation>スキャンして個人の WeChat を連携</translation>
    </message>
    <message id="Connect Teams conversations to agents">
        <source>Connect Teams conversations to agents</source>
        <translation>Teams の会話をエージェントに接続</translation>
    </message>
    <message id="Waiting for OAuth…">
        <source>Waiting for OAuth…</source>
        <translation>OAuth を待っています…</translation>
    </message>
    <message id="Connecting">
        <source>Connecting</source>
        <translation>接続中</translation>
    </message>
    <message id="Unavailable">
        <source>Unavailable</source>
        <translation>利用不可</translation>
    </message>
    <message id="Checking status…">
        <source>Checking status…</source>
        <translation>状態を確認中…</translation>
    </message>
    <message id="1 workspace">
        <source>1 workspace</source>
        <translation>1 個のワークスペース</translation>
    </message>
    <message id="%d workspaces">
        <source>%d workspaces</source>
        <translation>%d 個のワークスペース</translation>
    </message>
    <message id="1 connection">
        <source>1 connection</source>
        <translation>1 件の接続</translation>
    </message>
    <message id="%d connections">
        <source>%d connections</source>
        <translation>%d 件の接続</translation>
    </message>
    <message id="1 bot">
        <source>1 bot</source>
        <translation>1 個のボット</translation>
    </message>
    <message id="%d bots">
        <source>%d bots</source>
        <translation>%d 個のボット</translation>
    </message>
    <message id="1 account">
        <source>1 account</source>
        <translation>1 個のアカウント</translation>
    </message>
    <message id="%d accounts">
        <source>%d accounts</source>
        <translation>%d 個のアカウント</translation>
    </message>
    <message id="1 conversation">
        <source>1 conversation</source>
        <translation>1 件の会話</translation>
    </message>
    <message id="%d conversations">
        <source>%d conversations</source>
        <translation>%d 件の会話</translation>
    </message>
    <message id="Default agent">
        <source>Default agent</source>
        <translation>デフォルトのエージェント</translation>
    </message>
    <message id="Channels refreshed">
        <source>Channels refreshed</source>
        <translation>チャンネルを更新しました</translation>
    </message>
    <message id="Failed to refresh channels">
        <source>Failed to refresh channels</source>
        <translation>チャンネルを更新できませんでした</translation>
    </message>
    <message id="Bot deleted">
        <source>Bot deleted</source>
        <translation>ボットを削除しました</translation>
    </message>
    <message id="Failed to delete bot">
        <source>Failed to delete bot</source>
        <translation>ボットを削除できませんでした</translation>
    </message>
    <message id="Failed to delete bot — please try again">
        <source>Failed to delete bot — please try again</source>
        <translation>ボットを削除できませんでした — もう一度お試しください</translation>
    </message>
    <message id="Failed to delete WeCom bot">
        <source>Failed to delete WeCom bot</source>
        <translation>WeCom ボットを削除できませんでした</translation>
    </message>
    <message id="Failed to delete WeCom bot — please try again">
        <source>Failed to delete WeCom bot — please try again</source>
        <translation>WeCom ボットを削除できませんでした — もう一度お試しください</translation>
    </message>
    <message id="WeCom bot deleted">
        <source>WeCom bot deleted</source>
        <translation>WeCom ボットを削除しました</translation>
    </message>
    <message id="Failed to disconnect WeChat account">
        <source>Failed to disconnect WeChat account</source>
        <translation>WeChat アカウントの接続を解除できませんでした</translation>
    </message>
    <message id="Failed to disconnect WeChat account — please try again">
        <source>Failed to disconnect WeChat account — please try again</source>
        <translation>WeChat アカウントの接続を解除できませんでした — もう一度お試しください</translation>
    </message>
    <message id="WeChat account disconnected">
        <source>WeChat account disconnected</source>
        <translation>WeChat アカウントの接続を解除しました</translation>
    </message>
    <message id="Failed to delete Teams bot">
        <source>Failed to delete Teams bot</source>
        <translation>Teams ボットを削除できませんでした</translation>
    </message>
    <message id="Failed to delete Teams bot — please try again">
        <source>Failed to delete Teams bot — please try again</source>
        <translation>Teams ボットを削除できませんでした — もう一度お試しください</translation>
    </message>
    <message id="Teams bot deleted">
        <source>Teams bot deleted</source>
        <translation>Teams ボットを削除しました</translation>
    </message>
    <message id="Failed to disconnect Teams conversation">
        <source>Failed to disconnect Teams conversation</source>
        <translation>Teams の会話の接続を解除できませんでした</translation>
    </message>
    <message id="Failed to disconnect Teams conversation — please try again">
        <source>Failed to disconnect Teams conversation — please try again</source>
        <translation>Teams の会話の接続を解除できませんでした — もう一度お試しください</translation>
    </message>
    <message id="Teams conversation disconnected">
        <source>Teams conversation disconnected</source>
        <translation>Teams の会話の接続を解除しました</translation>
    </message>
    <message id="Failed to disconnect LINE">
        <source>Failed to disconnect LINE</source>
        <translation>LINE の接続を解除できませんでした</translation>
    </message>
    <message id="Failed to disconnect LINE — please try again">
        <source>Failed to disconnect LINE — please try again</source>
        <translation>LINE の接続を解除できませんでした — もう一度お試しください</translation>
    </message>
    <message id="LINE disconnected">
        <source>LINE disconnected</source>
        <translation>LINE の接続を解除しました</translation>
    </message>
    <message id="Loading channels…">
        <source>Loading channels…</source>
        <translation>チャンネルを読み込み中…</translation>
    </message>
    <message id="No channels found">
        <source>No channels found</source>
        <translation>チャンネルが見つかりません</translation>
    </message>
    <message id="bot not in channel">
        <source>bot not in channel</source>
        <translation>ボットはチャンネルに参加していません</translation>
    </message>
    <message id="Set agent">
        <source>Set agent</source>
        <translation>エージェントを設定</translation>
    </message>
    <message id="Disconnect">
        <source>Disconnect</source>
        <translation>接続を解除</translation>
    </message>
    <message id="Refresh">
        <source>Refresh</source>
        <extracomment>Refresh Slack channels button</extracomment>
        <translation>更新</translation>
    </message>
    <message id="Add Workspace">
        <source>Add Workspace</source>
        <translation>ワークスペースを追加</translation>
    </message>
    <message id="Connect Workspace">
        <source>Connect Workspace</source>
        <translation>ワークスペースを接続</translation>
    </message>
    <message id="Delete bot?">
        <source>Delete bot?</source>
        <translation>ボットを削除しますか？</translation>
    </message>
    <message id="This removes the bot install and stops inbound subscriptions for it.">
        <source>This removes the bot install and stops inbound subscriptions for it.</source>
        <translation>ボットのインストールを削除し、受信の購読を停止します。</translation>
    </message>
    <message id="Disconnect workspace?">
        <source>Disconnect workspace?</source>
        <translation>ワークスペースの接続を解除しますか？</translation>
    </message>
    <message id="This will remove the Slack connection and all channel mappings for this workspace.">
        <source>This will remove the Slack connection and all channel mappings for this workspace.</source>
        <translation>このワークスペースの Slack 接続とすべてのチャンネル割り当てを削除します。</translation>
    </message>
    <message id="Disconnect Feishu workspace?">
        <source>Disconnect Feishu workspace?</source>
        <translation>Feishu ワークスペースの接続を解除しますか？</translation>
    </message>
    <message id="This will remove the Feishu connection and all channel mappings for this workspace.">
        <source>This will remove the Feishu connection and all channel mappings for this workspace.</source>
        <translation>このワークスペースの Feishu 接続とすべてのチャンネル割り当てを削除します。</translation>
    </message>
    <message id="Delete WeCom bot?">
        <source>Delete WeCom bot?</source>
        <translation>WeCom ボットを削除しますか？</translation>
    </message>
    <message id="This removes the bot install and stops inbound WeCom subscriptions for it.">
        <source>This removes the bot install and stops inbound WeCom subscriptions for it.</source>
        <translation>ボットのインストールを削除し、WeCom の受信の購読を停止します。</translation>
    </message>
    <message id="Disconnect WeChat account?">
        <source>Disconnect WeChat account?</source>
        <translation>WeChat アカウントの接続を解除しますか？</translation>
    </message>
    <message id="This unlinks the WeChat account and stops inbound messages for it. You can reconnect anytime.">
        <source>This unlinks the WeChat account and stops inbound messages for it. You can reconnect anytime.</source>
        <translation>WeChat アカウントの連携を解除し、受信メッセージを停止します。いつでも再接続できます。</translation>
    </message>
    <message id="Delete Teams bot?">
        <source>Delete Teams bot?</source>
        <translation>Teams ボットを削除しますか？</translation>
    </message>
    <message id="This removes the bot registration and disconnects every Teams conversation bound to it.">
        <source>This removes the bot registration and disconnects every Teams conversation bound to it.</source>
        <translation>ボットの登録を削除し、紐づくすべての Teams の会話の接続を解除します。</translation>
    </message>
    <message id="Disconnect conversation?">
        <source>Disconnect conversation?</source>
        <translation>会話の接続を解除しますか？</translation>
    </message>
    <message id="Messages from this Teams conversation will no longer reach Vantor. You can reconnect anytime.">
        <source>Messages from this Teams conversation will no longer reach Vantor. You can reconnect anytime.</source>
        <translation>この Teams の会話のメッセージは Vantor に届かなくなります。いつでも再接続できます。</translation>
    </message>
    <message id="Disconnect LINE?">
        <source>Disconnect LINE?</source>
        <translation>LINE の接続を解除しますか？</translation>
    </message>
    <message id="This unlinks your LINE account from Vantor. You can reconnect anytime.">
        <source>This unlinks your LINE account from Vantor. You can reconnect anytime.</source>
        <translation>LINE アカウントと Vantor の連携を解除します。いつでも再接続できます。</translation>
    </message>
    <message id="Billing is still connecting. Please try again.">
        <source>Billing is still connecting. Please try again.</source>
        <translation>請求情報に接続中です。もう一度お試しください。</translation>
    </message>
    <message id="Received an invalid billing URL from the server.">
        <source>Received an invalid billing URL from the server.</source>
        <translation>サーバーから無効な請求 URL を受け取りました。</translation>
    </message>
    <message id="Received an invalid billing response from the server.">
        <source>Received an invalid billing response from the server.</source>
        <translation>サーバーから無効な請求レスポンスを受け取りました。</translation>
    </message>
    <message id="Upgraded to %1">
        <source>Upgraded to %1</source>
        <translation>%1 にアップグレードしました</translation>
    </message>
    <message id="Plan changed to %1">
        <source>Plan changed to %1</source>
        <translation>プランを %1 に変更しました</translation>
    </message>
    <message id="Downgrade to %1 scheduled — you stay on %2 until your current period ends">
        <source>Downgrade to %1 scheduled — you stay on %2 until your current period ends</source>
        <translation>%1 へのダウングレードを予約しました — 現在の期間が終わるまで %2 のままです</translation>
    </message>
    <message id="Downgrade cancelled — staying on %1">
        <source>Downgrade cancelled — staying on %1</source>
        <translation>ダウングレードを取り消しました — %1 のままです</translation>
    </message>
    <message id="You're already on the %1 plan">
        <source>You're already on the %1 plan</source>
        <translation>すでに %1 プランをご利用中です</translation>
    </message>
    <message id="Switched to %1 — the prorated difference was charged to your card">
        <source>Switched to %1 — the prorated difference was charged to your card</source>
        <translation>%1 に切り替えました — 日割りの差額はカードに請求されました</translation>
    </message>
    <message id="We couldn't complete that just now. Please try again later.">
        <source>We couldn't complete that just now. Please try again later.</source>
        <translation>現在この操作を完了できませんでした。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="Credits added to your balance">
        <source>Credits added to your balance</source>
        <translation>クレジットが残高に追加されました</translation>
    </message>
    <message id="A saved card is required. Complete a credit purchase first to enable auto-refill.">
        <source>A saved card is required. Complete a credit purchase first to enable auto-refill.</source>
        <translation>保存されたカードが必要です。自動チャージを有効にするには、まずクレジットを購入してください。</translation>
    </message>
    <message id="No billing account is linked to this subscription. Please contact support.">
        <source>No billing account is linked to this subscription. Please contact support.</source>
        <translation>このサブスクリプションには請求アカウントが紐づいていません。サポートにお問い合わせください。</translation>
    </message>
    <message id="Disconnecting…">
        <source>Disconnecting…</source>
        <translation>切断しています…</translation>
    </message>
    <message id="Update the engine to connect">
        <source>Update the engine to connect</source>
        <translation>接続するにはエンジンを更新してください</translation>
    </message>
    <message id="Connected, syncing tools…">
        <source>Connected, syncing tools…</source>
        <translation>接続済み、ツールを同期しています…</translation>
    </message>
    <message id="Disconnected, syncing tools…">
        <source>Disconnected, syncing tools…</source>
        <translation>切断済み、ツールを同期しています…</translation>
    </message>
    <message id="Connected, tools not ready">
        <source>Connected, tools not ready</source>
        <translation>接続済み、ツールの準備ができていません</translation>
    </message>
    <message id="Disconnected, tools refresh pending">
        <source>Disconnected, tools refresh pending</source>
        <translation>切断済み、ツールの更新は保留中です</translation>
    </message>
    <message id="Access revoked — reconnect">
        <source>Access revoked — reconnect</source>
        <translation>アクセスが取り消されました — 再接続してください</translation>
    </message>
    <message id="Authorization declined — reconnect">
        <source>Authorization declined — reconnect</source>
        <translation>認可が拒否されました — 再接続してください</translation>
    </message>
    <message id="Authorization timed out — reconnect">
        <source>Authorization timed out — reconnect</source>
        <translation>認可がタイムアウトしました — 再接続してください</translation>
    </message>
    <message id="Authorization cancelled — reconnect">
        <source>Authorization cancelled — reconnect</source>
        <translation>認可がキャンセルされました — 再接続してください</translation>
    </message>
    <message id="Authorization incomplete — reconnect">
        <source>Authorization incomplete — reconnect</source>
        <translation>認可が完了していません — 再接続してください</translation>
    </message>
    <message id="Connection failed — reconnect">
        <source>Connection failed — reconnect</source>
        <translation>接続に失敗しました — 再接続してください</translation>
    </message>
    <message id="Waiting for authorization…">
        <source>Waiting for authorization…</source>
        <translation>認可を待っています…</translation>
    </message>
    <message id="Ready">
        <source>Ready</source>
        <translation>準備完了</translation>
    </message>
    <message id="Authorization pending…">
        <source>Authorization pending…</source>
        <translation>認可を保留中…</translation>
    </message>
    <message id="Integration disconnected">
        <source>Integration disconnected</source>
        <translation>連携を切断しました</translation>
    </message>
    <message id="Reconnect">
        <source>Reconnect</source>
        <translation>再接続</translation>
    </message>
    <message id="Request error — please update the app and try again">
        <source>Request error — please update the app and try again</source>
        <translation>リクエストエラー — アプリを更新してもう一度お試しください</translation>
    </message>
    <message id="Already connected — disconnect first, then reconnect">
        <source>Already connected — disconnect first, then reconnect</source>
        <translation>すでに接続されています — 切断してから再接続してください</translation>
    </message>
    <message id="Internal server error — please try again later">
        <source>Internal server error — please try again later</source>
        <translation>内部サーバーエラー — しばらくしてからもう一度お試しください</translation>
    </message>
    <message id="Connection service error — please try again later">
        <source>Connection service error — please try again later</source>
        <translation>接続サービスのエラー — しばらくしてからもう一度お試しください</translation>
    </message>
    <message id="Connection failed — please try again later">
        <source>Connection failed — please try again later</source>
        <translation>接続に失敗しました — しばらくしてからもう一度お試しください</translation>
    </message>
    <message id="Required">
        <source>Required</source>
        <translation>必須</translation>
    </message>
    <message id="Store address">
        <source>Store address</source>
        <translation>ストアのアドレス</translation>
    </message>
    <message id="Salesforce address">
        <source>Salesforce address</source>
        <translation>Salesforce のアドレス</translation>
    </message>
    <message id="Site address">
        <source>Site address</source>
        <translation>サイトのアドレス</translation>
    </message>
    <message id="That doesn&apos;t look like a Shopify store address — paste the URL from your Shopify admin">
        <source>That doesn&apos;t look like a Shopify store address — paste the URL from your Shopify admin</source>
        <translation>Shopify ストアのアドレスではないようです — Shopify 管理画面の URL を貼り付けてください</translation>
    </message>
    <message id="That doesn&apos;t look like a Salesforce address — paste the URL from your Salesforce address bar">
        <source>That doesn&apos;t look like a Salesforce address — paste the URL from your Salesforce address bar</source>
        <translation>Salesforce のアドレスではないようです — Salesforce のアドレスバーの URL を貼り付けてください</translation>
    </message>
    <message id="That doesn&apos;t look like an Atlassian site address — paste the URL from your browser">
        <source>That doesn&apos;t look like an Atlassian site address — paste the URL from your browser</source>
        <translation>Atlassian サイトのアドレスではないようです — ブラウザの URL を貼り付けてください</translation>
    </message>
    <message id="Paste your Shopify admin URL — admin.shopify.com/store/… or yourstore.myshopify.com both work">
        <source>Paste your Shopify admin URL — admin.shopify.com/store/… or yourstore.myshopify.com both work</source>
        <translation>Shopify 管理画面の URL を貼り付けてください — admin.shopify.com/store/… と yourstore.myshopify.com のどちらでも使えます</translation>
    </message>
    <message id="Paste the URL from your Salesforce address bar — acme.lightning.force.com and acme.my.salesforce.com both work">
        <source>Paste the URL from your Salesforce address bar — acme.lightning.force.com and acme.my.salesforce.com both work</source>
        <translation>Salesforce のアドレスバーの URL を貼り付けてください — acme.lightning.force.com と acme.my.salesforce.com のどちらでも使えます</translation>
    </message>
    <message id="Paste your Atlassian site URL — acme.atlassian.net/…">
        <source>Paste your Atlassian site URL — acme.atlassian.net/…</source>
        <translation>Atlassian サイトの URL を貼り付けてください — acme.atlassian.net/…</translation>
    </message>
    <message id="Voice.AXWarn.Title">
        <source>Voice shortcuts unavailable</source>
        <translation>音声ショートカットを使用できません</translation>
    </message>
    <message id="Voice.AXWarn.Body">
        <source>Double-tap and Esc work only while the Vantor Dadeziz window is active.</source>
        <translation>ダブルタップと Esc は Vantor Dadeziz のウインドウがアクティブなときだけ使えます。</translation>
    </message>
    <message id="Voice.Paused.Title">
        <source>Vantor Voice paused</source>
        <translation>Vantor Voice を一時停止しました</translation>
    </message>
    <message id="Voice.Paused.Body">
        <source>The voice engine failed to start several times, so voice was paused. Turn Vantor Voice off and back on in Settings to try again.</source>
        <translation>音声エンジンの起動に何度も失敗したため、音声を一時停止しました。設定で Vantor Voice をオフにしてから再度オンにすると、もう一度試せます。</translation>
    </message>
    <message id="Voice.MicSilent.Title">
        <source>Vantor can't hear you</source>
        <translation>Vantor にあなたの声が届いていません</translation>
    </message>
    <message id="Voice.MicSilent.Body">
        <source>Your microphone isn't sending any audio. Check that it is connected and not muted.</source>
        <translation>マイクから音声が届いていません。接続されていて、ミュートになっていないか確認してください。</translation>
    </message>
    <message id="zop.micoff.bloom.hint">
        <source>%1 to turn the mic off · Esc ends</source>
        <translation>%1 でマイクをオフ · Esc で終了</translation>
    </message>
    <message id="zop.micoff.bloom.restored">
        <source>Microphone back on</source>
        <translation>マイクがオンに戻りました</translation>
    </message>
    <message id="zop.mic.consent.title">
        <source>Use the microphone for voice calls?</source>
        <translation>音声通話にマイクを使用しますか？</translation>
    </message>
    <message id="zop.mic.consent.body">
        <source>Vantor Dadeziz records your voice only during a call and sends it to the voice engine on this computer.</source>
        <translation>Vantor Dadeziz は通話中だけあなたの声を録音し、このコンピュータ上の音声エンジンに送ります。</translation>
    </message>
    <message id="Paused">
        <source>Paused</source>
        <translation>一時停止中</translation>
    </message>
    <message id="Taking over…">
        <source>Taking over…</source>
        <translation>操作を引き継いでいます…</translation>
    </message>
    <message id="Resuming…">
        <source>Resuming…</source>
        <translation>再開しています…</translation>
    </message>
    <message id="Pausing…">
        <source>Pausing…</source>
        <translation>一時停止しています…</translation>
    </message>
    <message id="meeting.start.blocked.declined">
        <source>The meeting was not recorded. Starting a recording asks again.</source>
        <translation>会議は録音されませんでした。録音を開始すると、もう一度確認します。</translation>
    </message>
    <message id="meeting.consent.body">
        <source>A meeting recording captures your microphone and the sound this computer plays, such as the other people on a call. Recordings stay on this computer until they are transcribed into notes.</source>
        <translation>会議の録音では、マイクと、このコンピュータで再生される音（通話の相手の声など）を記録します。録音はメモに文字起こしされるまで、このコンピュータに保存されます。</translation>
    </message>
    <message id="meeting.consent.title">
        <source>Record meetings?</source>
        <translation>会議を録音しますか？</translation>
    </message>
    <message id="quickbar.ax.prompt %1">
        <source>What is on my screen in %1?</source>
        <translation>%1 で表示されている内容について教えてください。</translation>
    </message>
    <message id="quickbar.error.windowUnavailable">
        <source>That window could not be found. Bring it up on screen and try again.</source>
        <translation>ウィンドウが見つかりませんでした。画面に表示してからもう一度お試しください。</translation>
    </message>
    <message id="quickbar.error.engineStarting">
        <source>The engine is still starting. Try again in a moment.</source>
        <translation>エンジンを起動中です。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="quickbar.error.screenshotFailed">
        <source>The screenshot could not be taken.</source>
        <translation>スクリーンショットを撮影できませんでした。</translation>
    </message>
    <message id="quickbar.placeholder">
        <source>Ask anything…</source>
        <translation>何でも聞いてください…</translation>
    </message>
    <message id="quickbar.dragToScreenshot">
        <source>Drag to take a screenshot</source>
        <translation>ドラッグしてスクリーンショットを撮影</translation>
    </message>
    <message id="quickbar.esc.clear">
        <source>to clear</source>
        <translation>でクリア</translation>
    </message>
    <message id="quickbar.exit">
        <source>to close</source>
        <translation>で閉じる</translation>
    </message>
    <message id="Save &amp; Apply">
        <source>Save &amp; Apply</source>
        <translation>保存して適用</translation>
    </message>
    <message id="These settings apply to all agents">
        <source>These settings apply to all agents</source>
        <translation>これらの設定はすべてのエージェントに適用されます</translation>
    </message>
    <message id="Instructions, approval mode, and access control.">
        <source>Instructions, approval mode, and access control.</source>
        <translation>指示、承認モード、アクセス制御。</translation>
    </message>
    <message id="Global Instructions">
        <source>Global Instructions</source>
        <translation>グローバル指示</translation>
    </message>
    <message id="Applies to every agent, including specialist agents like `explorer` and `reviewer`. Use for org-wide policy you want enforced everywhere (tone, security rules, code style). Agent-specific persona goes in each named agent&#x27;s own editor.">
        <source>Applies to every agent, including specialist agents like `explorer` and `reviewer`. Use for org-wide policy you want enforced everywhere (tone, security rules, code style). Agent-specific persona goes in each named agent's own editor.</source>
        <translation>`explorer` や `reviewer` などの専門エージェントを含む、すべてのエージェントに適用されます。組織全体で守らせたい方針（トーン、セキュリティ規則、コードスタイル）に使います。エージェント固有のペルソナは各エージェントのエディタで設定します。</translation>
    </message>
    <message id="Auto-approve tool calls">
        <source>Auto-approve tool calls</source>
        <translation>ツール呼び出しを自動承認</translation>
    </message>
    <message id="When enabled, agents run tools without asking. Blocked commands and permission rules still apply.">
        <source>When enabled, agents run tools without asking. Blocked commands and permission rules still apply.</source>
        <translation>有効にすると、エージェントは確認せずにツールを実行します。ブロックされたコマンドと権限ルールは引き続き適用されます。</translation>
    </message>
    <message id="Default model and access control">
        <source>Default model and access control</source>
        <translation>既定のモデルとアクセス制御</translation>
    </message>
    <message id="Default Reply Language">
        <source>Default Reply Language</source>
        <translation>既定の返信言語</translation>
    </message>
    <message id="Agents reply in whatever language each user writes in">
        <source>Agents reply in whatever language each user writes in</source>
        <translation>エージェントは各ユーザーが書いた言語で返信します</translation>
    </message>
    <message id="Default Model">
        <source>Default Model</source>
        <translation>既定のモデル</translation>
    </message>
    <message id="Alt-click for developer routing">
        <source>Alt-click for developer routing</source>
        <translation>Alt+クリックで開発者ルーティング</translation>
    </message>
    <message id="Exact model">
        <source>Exact model</source>
        <translation>固定モデル</translation>
    </message>
    <message id="Used by all agents unless overridden in agent settings.">
        <source>Used by all agents unless overridden in agent settings.</source>
        <translation>エージェント設定で上書きしない限り、すべてのエージェントが使います。</translation>
    </message>
    <message id="Default Effort">
        <source>Default Effort</source>
        <translation>既定の思考量</translation>
    </message>
    <message id="Effort.Global.Footer">
        <source>How much thinking agents put into each reply unless an agent sets its own.</source>
        <translation>エージェントが個別に設定しない限り、各返信にかける思考量です。</translation>
    </message>
    <message id="Allowed Commands">
        <source>Allowed Commands</source>
        <translation>許可するコマンド</translation>
    </message>
    <message id="Shell commands the agent can execute (e.g. git, npm, python). Empty allows all commands.">
        <source>Shell commands the agent can execute (e.g. git, npm, python). Empty allows all commands.</source>
        <translation>エージェントが実行できるシェルコマンド（例: git、npm、python）。空の場合はすべて許可されます。</translation>
    </message>
    <message id="Allowed Directories">
        <source>Allowed Directories</source>
        <translation>許可するディレクトリ</translation>
    </message>
    <message id="Directories the agent can read and write (e.g. ~/Projects, /tmp). Empty allows all directories.">
        <source>Directories the agent can read and write (e.g. ~/Projects, /tmp). Empty allows all directories.</source>
        <translation>エージェントが読み書きできるディレクトリ（例: ~/Projects、/tmp）。空の場合はすべて許可されます。</translation>
    </message>
    <message id="Network Allowlist">
        <source>Network Allowlist</source>
        <translation>ネットワーク許可リスト</translation>
    </message>
    <message id="Hosts the agent can make network requests to (e.g. api.github.com, *.example.com). Empty allows all hosts.">
        <source>Hosts the agent can make network requests to (e.g. api.github.com, *.example.com). Empty allows all hosts.</source>
        <translation>エージェントがネットワーク要求を送れるホスト（例: api.github.com、*.example.com）。空の場合はすべて許可されます。</translation>
    </message>
    <message id="Access Control">
        <source>Access Control</source>
        <translation>アクセス制御</translation>
    </message>
    <message id="One entry per line. Empty means no restrictions.">
        <source>One entry per line. Empty means no restrictions.</source>
        <translation>1 行に 1 項目。空の場合は制限なし。</translation>
    </message>
    <message id="Developer Routing">
        <source>Developer Routing</source>
        <translation>開発者ルーティング</translation>
    </message>
    <message id="Internal test control">
        <source>Internal test control</source>
        <translation>内部テスト用</translation>
    </message>
    <message id="Use exact global model">
        <source>Use exact global model</source>
        <translation>グローバルモデルを固定する</translation>
    </message>
    <message id="Fast processing">
        <source>Fast processing</source>
        <translation>高速処理</translation>
    </message>
    <message id="Requires an engine with Fast processing support.">
        <source>Requires an engine with Fast processing support.</source>
        <translation>高速処理に対応したエンジンが必要です。</translation>
    </message>
    <message id="Requested global route">
        <source>Requested global route</source>
        <translation>要求したグローバルルート</translation>
    </message>
    <message id="Processing">
        <source>Processing</source>
        <translation>処理</translation>
    </message>
    <message id="Fast">
        <source>Fast</source>
        <translation>高速</translation>
    </message>
    <message id="Standard">
        <source>Standard</source>
        <translation>標準</translation>
    </message>
    <message id="This changes the global default route only. Named agents keep their own overrides, and Zop keeps its Fast or Full execution profile.">
        <source>This changes the global default route only. Named agents keep their own overrides, and Zop keeps its Fast or Full execution profile.</source>
        <translation>グローバルの既定ルートだけを変更します。名前付きエージェントは個別の上書きを保ち、Zop は高速またはフルの実行プロファイルを保ちます。</translation>
    </message>
    <message id="zop.developer.routing.mode.openai">
        <source>Force OpenAI</source>
        <translation>OpenAI に固定</translation>
    </message>
    <message id="zop.developer.routing.mode.qwen">
        <source>Force Qwen</source>
        <translation>Qwen に固定</translation>
    </message>
    <message id="zop.developer.routing.mode.auto">
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message id="zop.developer.routing.title">
        <source>Vantor Voice Routing</source>
        <translation>Vantor 音声ルーティング</translation>
    </message>
    <message id="zop.developer.routing.subtitle">
        <source>Provider diagnostics and WebRTC overrides</source>
        <translation>プロバイダ診断と WebRTC の上書き</translation>
    </message>
    <message id="zop.developer.routing.unavailable">
        <source>Routing unavailable</source>
        <translation>ルーティングを利用できません</translation>
    </message>
    <message id="zop.developer.routing.mode">
        <source>Routing mode</source>
        <translation>ルーティングモード</translation>
    </message>
    <message id="zop.developer.routing.model">
        <source>Model</source>
        <translation>モデル</translation>
    </message>
    <message id="zop.developer.routing.voice">
        <source>Voice</source>
        <translation>音声</translation>
    </message>
    <message id="zop.developer.routing.fallback_note">
        <source>Auto switches only when OpenAI cannot establish a ready WebRTC session. It never switches providers after media, user input, or tool activity begins.</source>
        <translation>自動は OpenAI が WebRTC セッションを確立できない場合にのみ切り替えます。メディア、ユーザー入力、ツールの動作が始まった後にプロバイダを切り替えることはありません。</translation>
    </message>
    <message id="zop.developer.routing.saved">
        <source>Saved. Voice is restarting.</source>
        <translation>保存しました。音声を再起動しています。</translation>
    </message>
    <message id="zop.developer.routing.no_changes">
        <source>No changes to save.</source>
        <translation>保存する変更はありません。</translation>
    </message>
    <message id="zop.developer.routing.save">
        <source>Save &amp; Restart Voice</source>
        <translation>保存して音声を再起動</translation>
    </message>
    <message id="Configured">
        <source>Configured</source>
        <translation>設定済み</translation>
    </message>
    <message id="Model default; Haiku does not expose effort">
        <source>Model default; Haiku does not expose effort</source>
        <translation>モデルの既定値。Haiku は思考量を公開していません</translation>
    </message>
    <message id="Provider default">
        <source>Provider default</source>
        <translation>プロバイダの既定値</translation>
    </message>
    <message id="Saved, but the engine did not accept the developer route.">
        <source>Saved, but the engine did not accept the developer route.</source>
        <translation>保存しましたが、エンジンは開発者ルートを受け付けませんでした。</translation>
    </message>
    <message id="Saved. Restart required: %1">
        <source>Saved. Restart required: %1</source>
        <translation>保存しました。再起動が必要です: %1</translation>
    </message>
    <message id="configuration changed">
        <source>configuration changed</source>
        <translation>設定が変更されました</translation>
    </message>
    <message id="Agent settings saved">
        <source>Agent settings saved</source>
        <translation>エージェント設定を保存しました</translation>
    </message>
    <message id="zop.developer.routing.unsupported">
        <source>The installed voice engine does not support provider routing.</source>
        <translation>インストールされている音声エンジンはプロバイダのルーティングに対応していません。</translation>
    </message>
    <message id="zop.developer.routing.catalog_unavailable">
        <source>The realtime provider catalog is unavailable.</source>
        <translation>リアルタイムプロバイダのカタログを取得できません。</translation>
    </message>
    <message id="Computer Use control is unavailable">
        <source>Computer Use control is unavailable</source>
        <translation>コンピューター操作を制御できません</translation>
    </message>
    <message id="No active Computer Use task">
        <source>No active Computer Use task</source>
        <translation>実行中のコンピューター操作はありません</translation>
    </message>
    <message id="Computer Use control was not accepted">
        <source>Computer Use control was not accepted</source>
        <translation>コンピューター操作の制御が受け付けられませんでした</translation>
    </message>
    <message id="Computer Use ownership transfer is not yet safe">
        <source>Computer Use ownership transfer is not yet safe</source>
        <translation>コンピューター操作の引き継ぎはまだ安全ではありません</translation>
    </message>
    <message id="Computer Use ownership changed before transfer completed">
        <source>Computer Use ownership changed before transfer completed</source>
        <translation>引き継ぎの完了前にコンピューター操作の所有者が変わりました</translation>
    </message>
    <message id="Computer Use command was interrupted. Try again.">
        <source>Computer Use command was interrupted. Try again.</source>
        <translation>コンピューター操作のコマンドが中断されました。もう一度お試しください。</translation>
    </message>
    <message id="Computer Use control failed: ">
        <source>Computer Use control failed: </source>
        <translation>コンピューター操作の制御に失敗しました: </translation>
    </message>
    <message id="Background">
        <source>Background</source>
        <translation>バックグラウンド</translation>
    </message>
    <message id="Hide Computer Use preview">
        <source>Hide Computer Use preview</source>
        <translation>コンピューター操作のプレビューを隠す</translation>
    </message>
    <message id="Take Over">
        <source>Take Over</source>
        <translation>引き継ぐ</translation>
    </message>
    <message id="Stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="Computer Use preview">
        <source>Computer Use preview</source>
        <translation>コンピューター操作のプレビュー</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Loading">
        <source>Sharing this conversation…</source>
        <translation>この会話を共有しています…</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Success">
        <source>Your link is ready</source>
        <translation>リンクの準備ができました</translation>
    </message>
    <message id="Session.Share.Sheet.Title.AccountRequired">
        <source>An account is required to share</source>
        <translation>共有にはアカウントが必要です</translation>
    </message>
    <message id="Session.Share.Sheet.Title.NotFound">
        <source>Conversation not found</source>
        <translation>会話が見つかりません</translation>
    </message>
    <message id="Session.Share.Sheet.Title.TooLarge">
        <source>Conversation too large</source>
        <translation>会話が大きすぎます</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Failed">
        <source>Sharing failed</source>
        <translation>共有できませんでした</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Retracting">
        <source>Revoking the link…</source>
        <translation>リンクを取り消しています…</translation>
    </message>
    <message id="Session.Share.Sheet.Title.Retracted">
        <source>Link revoked</source>
        <translation>リンクを取り消しました</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Accepted">
        <source>Getting ready…</source>
        <translation>準備しています…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Rendering">
        <source>Preparing the page…</source>
        <translation>ページを作成しています…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Uploading">
        <source>Uploading…</source>
        <translation>アップロードしています…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.Phase.Listing">
        <source>Creating the link…</source>
        <translation>リンクを作成しています…</translation>
    </message>
    <message id="Session.Share.Sheet.Body.SanitizedNote">
        <source>Anyone with the link can read this conversation. File paths and secrets are removed from the published page.</source>
        <translation>リンクを知っている人は誰でもこの会話を閲覧できます。公開ページからファイルパスと機密情報は削除されます。</translation>
    </message>
    <message id="Session.Share.Action.Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="Session.Share.Action.Revoke">
        <source>Revoke</source>
        <translation>取り消す</translation>
    </message>
    <message id="Session.Share.Action.OpenInBrowser">
        <source>Open in Browser</source>
        <translation>ブラウザで開く</translation>
    </message>
    <message id="Session.Share.Action.Copy">
        <source>Copy Link</source>
        <translation>リンクをコピー</translation>
    </message>
    <message id="Session.Share.Action.GoToSettings">
        <source>Go to Settings</source>
        <translation>設定を開く</translation>
    </message>
    <message id="Session.Share.Action.Retry">
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message id="Session.Share.Retract.Confirm.Title">
        <source>Revoke this link?</source>
        <translation>このリンクを取り消しますか？</translation>
    </message>
    <message id="Session.Share.Retract.Confirm.Body">
        <source>The published page is deleted and the link stops working. Copies cached by browsers may stay visible for a few minutes.</source>
        <translation>公開ページは削除され、リンクは使えなくなります。ブラウザのキャッシュには数分間残る場合があります。</translation>
    </message>
    <message id="Session.Share.Toast.Copied">
        <source>Link copied</source>
        <translation>リンクをコピーしました</translation>
    </message>
    <message id="Session.Share.Toast.RetractedFormat">
        <source>Link revoked. Cached copies expire within %1 min.</source>
        <translation>リンクを取り消しました。キャッシュは %1 分以内に消えます。</translation>
    </message>
    <message id="PublishedFiles.Filter.All">
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message id="PublishedFiles.Filter.Kind.SessionShare">
        <source>Shared conversations</source>
        <translation>共有した会話</translation>
    </message>
    <message id="PublishedFiles.Filter.Type.HTML">
        <source>Web pages</source>
        <translation>Webページ</translation>
    </message>
    <message id="PublishedFiles.Filter.Type.Image">
        <source>Images</source>
        <translation>画像</translation>
    </message>
    <message id="PublishedFiles.Filter.Type.PDF">
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message id="PublishedFiles.Filter.Kind.Other">
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message id="PublishedFiles.Error.Unauthorized">
        <source>Sign in again to see your published files.</source>
        <translation>公開したファイルを表示するには、もう一度サインインしてください。</translation>
    </message>
    <message id="PublishedFiles.Error.NotConfigured">
        <source>Publishing is not set up for this account.</source>
        <translation>このアカウントでは公開が設定されていません。</translation>
    </message>
    <message id="PublishedFiles.Error.CloudUnavailable">
        <source>The cloud service is unavailable. Try again in a moment.</source>
        <translation>クラウドサービスを利用できません。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="PublishedFiles.Error.GenericFormat">
        <source>Could not load published files: %1</source>
        <translation>公開したファイルを読み込めませんでした: %1</translation>
    </message>
    <message id="PublishedFiles.Delete.SuccessFormat">
        <source>Deleted “%1”. Cached copies expire within %2 min.</source>
        <translation>「%1」を削除しました。キャッシュは %2 分以内に消えます。</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.Unauthorized">
        <source>Sign in again to delete this file.</source>
        <translation>このファイルを削除するには、もう一度サインインしてください。</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.NotFound">
        <source>This file was already deleted.</source>
        <translation>このファイルはすでに削除されています。</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.CloudUnavailable">
        <source>The cloud service is unavailable. The file was not deleted.</source>
        <translation>クラウドサービスを利用できないため、ファイルは削除されませんでした。</translation>
    </message>
    <message id="PublishedFiles.Delete.Error.Format">
        <source>Could not delete the file: %1</source>
        <translation>ファイルを削除できませんでした: %1</translation>
    </message>
    <message id="Projects.Move.Title">
        <source>Move to Project</source>
        <translation>プロジェクトに移動</translation>
    </message>
    <message id="Projects.Move.MovedToast">
        <source>Moved to %1</source>
        <translation>%1 に移動しました</translation>
    </message>
    <message id="Projects.Move.RemovedToast">
        <source>Removed from project</source>
        <translation>プロジェクトから外しました</translation>
    </message>
    <message id="Projects.Detail.ChatsHeader">
        <source>Chats</source>
        <translation>チャット</translation>
    </message>
    <message id="Projects.Detail.ShowMore">
        <source>Show more</source>
        <translation>さらに表示</translation>
    </message>
    <message id="Projects.Detail.NoChats">
        <source>No chats in this project yet</source>
        <translation>このプロジェクトにはまだチャットがありません</translation>
    </message>
    <message id="Projects.Detail.TaskPlaceholder">
        <source>Start a new task in this project…</source>
        <translation>このプロジェクトで新しいタスクを始める…</translation>
    </message>
    <message id="Projects.Session.Open">
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message id="Projects.Session.RenameTitle">
        <source>Rename Chat</source>
        <translation>チャット名を変更</translation>
    </message>
    <message id="Projects.Session.RenamePlaceholder">
        <source>Chat title</source>
        <translation>チャットのタイトル</translation>
    </message>
    <message id="Projects.Session.RenameConfirm">
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message id="Projects.Instructions.Expand">
        <source>Show all</source>
        <translation>すべて表示</translation>
    </message>
    <message id="Projects.Instructions.Collapse">
        <source>Show less</source>
        <translation>折りたたむ</translation>
    </message>
    <message id="Computer Use interrupted">
        <source>Computer Use interrupted</source>
        <translation>コンピューター操作が中断されました</translation>
    </message>
    <message id="Waiting for approval">
        <source>Waiting for approval</source>
        <translation>承認待ち</translation>
    </message>
    <message id="Vantor is controlling this computer">
        <source>Vantor is controlling this computer</source>
        <translation>Vantor がこのコンピューターを操作しています</translation>
    </message>
    <message id="Computer Use paused">
        <source>Computer Use paused</source>
        <translation>コンピューター操作を一時停止中</translation>
    </message>
    <message id="Stopping Computer Use…">
        <source>Stopping Computer Use…</source>
        <translation>コンピューター操作を停止中…</translation>
    </message>
    <message id="Computer Use is active">
        <source>Computer Use is active</source>
        <translation>コンピューター操作が有効です</translation>
    </message>
    <message id="Computer Use connection interrupted">
        <source>Computer Use connection interrupted</source>
        <translation>コンピューター操作の接続が中断されました</translation>
    </message>
    <message id="Vantor is controlling %1">
        <source>Vantor is controlling %1</source>
        <translation>Vantor が %1 を操作しています</translation>
    </message>
    <message id="Unknown source">
        <source>Unknown source</source>
        <translation>不明な依頼元</translation>
    </message>
    <message id="Dadeziz">
        <source>Dadeziz</source>
        <translation>Dadeziz</translation>
    </message>
    <message id="Mobile">
        <source>Mobile</source>
        <translation>モバイル</translation>
    </message>
    <message id="Foreground fallback">
        <source>Foreground fallback</source>
        <translation>フォアグラウンドに切り替え</translation>
    </message>
    <message id="Foreground">
        <source>Foreground</source>
        <translation>フォアグラウンド</translation>
    </message>
    <message id="Current action">
        <source>Current action</source>
        <translation>現在の操作</translation>
    </message>
    <message id="Show Preview">
        <source>Show Preview</source>
        <translation>プレビューを表示</translation>
    </message>
    <message id="Open Task">
        <source>Open Task</source>
        <translation>タスクを開く</translation>
    </message>
    <message id="Computer Use">
        <source>Computer Use</source>
        <translation>コンピューター操作</translation>
    </message>
    <message id="Computer Use…">
        <source>Computer Use…</source>
        <translation>コンピューター操作…</translation>
    </message>
    <message id="Send the current composer to %1">
        <source>Send the current composer to %1</source>
        <translation>現在の入力内容を %1 に送信</translation>
    </message>
    <message id="Delete %1 “%2”">
        <source>Delete %1 “%2”</source>
        <translation>%1「%2」を削除</translation>
    </message>
    <message id="Purchase %1 from %2 for %3">
        <source>Purchase %1 from %2 for %3</source>
        <translation>%2 で %1 を %3 で購入</translation>
    </message>
    <message id="Confirm">
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message id="Send">
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message id="Purchase">
        <source>Purchase</source>
        <translation>購入</translation>
    </message>
    <message id="Confirm consequential action">
        <source>Confirm consequential action</source>
        <translation>重要な操作の確認</translation>
    </message>
    <message id="Vantor is paused at the final action until you decide.">
        <source>Vantor is paused at the final action until you decide.</source>
        <translation>Vantor は最後の操作の手前で、あなたの判断を待っています。</translation>
    </message>
    <message id="Loading exact action details…">
        <source>Loading exact action details…</source>
        <translation>操作の詳細を読み込み中…</translation>
    </message>
    <message id="App">
        <source>App</source>
        <translation>アプリ</translation>
    </message>
    <message id="This confirmation expired. Vantor will not perform the action.">
        <source>This confirmation expired. Vantor will not perform the action.</source>
        <translation>この確認は期限切れです。Vantor はこの操作を行いません。</translation>
    </message>
    <message id="Exact action details could not be verified. Confirmation is disabled.">
        <source>Exact action details could not be verified. Confirmation is disabled.</source>
        <translation>操作の詳細を確認できませんでした。確認は無効です。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.ReleasingCapture">
        <source>Releasing audio devices…</source>
        <translation>オーディオデバイスを解放しています…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Sealing">
        <source>Saving recording…</source>
        <translation>録音を保存しています…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Queued">
        <source>Waiting to upload</source>
        <translation>アップロード待ち</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.SealingFailed">
        <source>Recording could not be saved</source>
        <translation>録音を保存できませんでした</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Uploading">
        <source>Uploading…</source>
        <translation>アップロード中…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Transcribing">
        <source>Transcribing…</source>
        <translation>文字起こし中…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.GeneratingNotes">
        <source>Writing notes…</source>
        <translation>メモを作成中…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.WaitingForApproval">
        <source>Waiting for your approval</source>
        <translation>承認待ち</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Cancelling">
        <source>Cancelling…</source>
        <translation>キャンセル中…</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.Done">
        <source>Notes ready</source>
        <translation>メモの準備ができました</translation>
    </message>
    <message id="Settings.Meetings.Jobs.State.RetryableFailed">
        <source>Failed. You can try again.</source>
        <translation>失敗しました。もう一度お試しください。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Crashed">
        <source>The app quit while recording. The recording could not be saved.</source>
        <translation>録音中にアプリが終了したため、録音を保存できませんでした。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.NoCapturedAudio">
        <source>No audio was recorded.</source>
        <translation>音声が録音されませんでした。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.SilentRecording">
        <source>The recording is silent. Check your microphone.</source>
        <translation>録音が無音です。マイクを確認してください。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.RouteChanged">
        <source>An audio device changed during the recording, and the recording could not be saved.</source>
        <translation>録音中にオーディオデバイスが変わったため、録音を保存できませんでした。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Retryable">
        <source>Something went wrong. Try again.</source>
        <translation>問題が発生しました。もう一度お試しください。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Cleanup">
        <source>The meeting could not be cleaned up completely.</source>
        <translation>会議の後片付けを完了できませんでした。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.NoSpeech">
        <source>No speech was found in the recording.</source>
        <translation>録音に話し声が見つかりませんでした。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Error.Generic">
        <source>The meeting could not be processed.</source>
        <translation>会議を処理できませんでした。</translation>
    </message>
    <message id="meeting.recording.route.unknown_device">
        <source>an audio device</source>
        <translation>オーディオデバイス</translation>
    </message>
    <message id="meeting.recording.route.switching">
        <source>Switching to %1…</source>
        <translation>%1 に切り替えています…</translation>
    </message>
    <message id="meeting.recording.route.continued">
        <source>Recording continues on %1</source>
        <translation>%1 で録音を続けています</translation>
    </message>
    <message id="meeting.recording.route.degraded.microphone">
        <source>The microphone is not being recorded.</source>
        <translation>マイクが録音されていません。</translation>
    </message>
    <message id="meeting.recording.route.degraded.system">
        <source>System audio is not being recorded.</source>
        <translation>システムの音声が録音されていません。</translation>
    </message>
    <message id="meeting.recording.route.degraded.both">
        <source>Audio is not being recorded.</source>
        <translation>音声が録音されていません。</translation>
    </message>
    <message id="meeting.recording.warning.no_signal">
        <source>No sound from %1. Check that it is not muted.</source>
        <translation>%1 から音が届いていません。ミュートになっていないか確認してください。</translation>
    </message>
    <message id="meeting.recording.warning.low_signal">
        <source>The sound from %1 is very quiet.</source>
        <translation>%1 からの音がとても小さいです。</translation>
    </message>
    <message id="meeting.recording.warning.unknown_input">
        <source>the microphone</source>
        <translation>マイク</translation>
    </message>
    <message id="meeting.island.title">
        <source>Meeting</source>
        <translation>会議</translation>
    </message>
    <message id="meeting.island.line.recording">
        <source>Recording meeting</source>
        <translation>会議を録音中</translation>
    </message>
    <message id="meeting.island.line.finalizing">
        <source>Finalizing recording…</source>
        <translation>録音を仕上げています…</translation>
    </message>
    <message id="meeting.recording.open_sound_settings">
        <source>Open Sound Settings</source>
        <translation>サウンド設定を開く</translation>
    </message>
    <message id="meeting.recording.microphone_privacy">
        <source>The microphone and this computer&apos;s sound are recorded only while a meeting recording runs.</source>
        <translation>マイクとこのコンピュータの音声は、会議の録音中にのみ録音されます。</translation>
    </message>
    <message id="meeting.island.recording.notice">
        <source>Notes will be written when you stop.</source>
        <translation>停止するとメモが作成されます。</translation>
    </message>
    <message id="meeting.island.line.ending_countdown">
        <source>Recording ends in %1 s</source>
        <translation>あと %1 秒で録音を終了します</translation>
    </message>
    <message id="meeting.island.notes_ready">
        <source>Meeting notes are ready</source>
        <translation>会議メモの準備ができました</translation>
    </message>
    <message id="meeting.island.job_cancelled">
        <source>Meeting cancelled</source>
        <translation>会議はキャンセルされました</translation>
    </message>
    <message id="meeting.start.blocked.capture_unmet">
        <source>Meeting recording is not available right now.</source>
        <translation>現在、会議を録音できません。</translation>
    </message>
    <message id="Add Server">
        <source>Add Server</source>
        <translation>サーバーを追加</translation>
    </message>
    <message id="Extend every agent with external tools and services.">
        <source>Extend every agent with external tools and services.</source>
        <translation>外部のツールやサービスですべてのエージェントを拡張します。</translation>
    </message>
    <message id="Search MCP servers">
        <source>Search MCP servers</source>
        <translation>MCP サーバーを検索</translation>
    </message>
    <message id="%L1">
        <source>%L1</source>
        <translation>%L1</translation>
    </message>
    <message id="Needs attention">
        <source>Needs attention</source>
        <translation>要対応</translation>
    </message>
    <message id="Add your first MCP server">
        <source>Add your first MCP server</source>
        <translation>最初の MCP サーバーを追加</translation>
    </message>
    <message id="Add a server to extend agents with external tools and services.">
        <source>Add a server to extend agents with external tools and services.</source>
        <translation>サーバーを追加して、外部のツールやサービスでエージェントを拡張しましょう。</translation>
    </message>
    <message id="No matching servers">
        <source>No matching servers</source>
        <translation>一致するサーバーがありません</translation>
    </message>
    <message id="Try a different server name, command, or URL.">
        <source>Try a different server name, command, or URL.</source>
        <translation>別のサーバー名、コマンド、または URL をお試しください。</translation>
    </message>
    <message id="Delete MCP Server?">
        <source>Delete MCP Server?</source>
        <translation>MCP サーバーを削除しますか？</translation>
    </message>
    <message id="This will remove the server configuration.">
        <source>This will remove the server configuration.</source>
        <translation>サーバーの設定が削除されます。</translation>
    </message>
    <message id="MCPServers.EnableAuth.Title">
        <source>Enable %1?</source>
        <translation>%1 を有効にしますか？</translation>
    </message>
    <message id="MCPServers.EnableAuth.Body">
        <source>%1 needs a browser sign-in before its tools work.</source>
        <translation>%1 のツールを使うには、ブラウザでのサインインが必要です。</translation>
    </message>
    <message id="MCPServers.EnableAuth.Enable">
        <source>Enable</source>
        <translation>有効にする</translation>
    </message>
    <message id="Applying…">
        <source>Applying…</source>
        <translation>適用中…</translation>
    </message>
    <message id="Failed to apply">
        <source>Failed to apply</source>
        <translation>適用に失敗しました</translation>
    </message>
    <message id="Add MCP Server">
        <source>Add MCP Server</source>
        <translation>MCP サーバーを追加</translation>
    </message>
    <message id="Edit MCP Server">
        <source>Edit MCP Server</source>
        <translation>MCP サーバーを編集</translation>
    </message>
    <message id="Remote server (HTTP)">
        <source>Remote server (HTTP)</source>
        <translation>リモートサーバー (HTTP)</translation>
    </message>
    <message id="Command">
        <source>Command</source>
        <translation>コマンド</translation>
    </message>
    <message id="Arguments">
        <source>Arguments</source>
        <translation>引数</translation>
    </message>
    <message id="URL">
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message id="Connect %1">
        <source>Connect %1</source>
        <translation>%1 に接続</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>続ける</translation>
    </message>
    <message id="Update the engine to connect this integration">
        <source>Update the engine to connect this integration</source>
        <translation>この連携を接続するにはエンジンを更新してください</translation>
    </message>
    <message id="%1 [missing]">
        <source>%1 [missing]</source>
        <translation>%1 [見つかりません]</translation>
    </message>
    <message id="Choose which Chrome profile is cloned into the dedicated automation browser.">
        <source>Choose which Chrome profile is cloned into the dedicated automation browser.</source>
        <translation>専用の自動化ブラウザに複製する Chrome プロファイルを選択します。</translation>
    </message>
    <message id="Pinned source profile: %1.">
        <source>Pinned source profile: %1.</source>
        <translation>固定されたソースプロファイル: %1。</translation>
    </message>
    <message id="Automatic mode uses Chrome&#x27;s last used profile: %1.">
        <source>Automatic mode uses Chrome's last used profile: %1.</source>
        <translation>自動モードでは Chrome で最後に使ったプロファイルを使用します: %1。</translation>
    </message>
    <message id="Automatic mode will use Chrome&#x27;s last used profile when Chrome is available.">
        <source>Automatic mode will use Chrome's last used profile when Chrome is available.</source>
        <translation>Chrome が利用可能になると、自動モードは Chrome で最後に使ったプロファイルを使用します。</translation>
    </message>
    <message id="No automation clone exists yet. It will be created on the next browser launch.">
        <source>No automation clone exists yet. It will be created on the next browser launch.</source>
        <translation>自動化用の複製はまだありません。次回ブラウザを起動したときに作成されます。</translation>
    </message>
    <message id="Current automation clone was last refreshed from %1.">
        <source>Current automation clone was last refreshed from %1.</source>
        <translation>現在の自動化用の複製は %1 から最後に更新されました。</translation>
    </message>
    <message id="The dedicated automation clone will be rebuilt on the next browser launch.">
        <source>The dedicated automation clone will be rebuilt on the next browser launch.</source>
        <translation>専用の自動化用の複製は次回ブラウザを起動したときに再構築されます。</translation>
    </message>
    <message id="The pinned source profile is not currently available on this computer.">
        <source>The pinned source profile is not currently available on this computer.</source>
        <translation>固定されたソースプロファイルは、現在このコンピュータで利用できません。</translation>
    </message>
    <message id="The automation clone is out of date and will be rebuilt on the next browser launch.">
        <source>The automation clone is out of date and will be rebuilt on the next browser launch.</source>
        <translation>自動化用の複製が古くなっています。次回ブラウザを起動したときに再構築されます。</translation>
    </message>
    <message id="PublishedFiles.Search.Placeholder">
        <source>Search files</source>
        <translation>ファイルを検索</translation>
    </message>
    <message id="PublishedFiles.Header.Description">
        <source>Files and pages your agents published to the cloud.</source>
        <translation>エージェントがクラウドに公開したファイルとページ。</translation>
    </message>
    <message id="PublishedFiles.Error.Retry">
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message id="PublishedFiles.Empty.Title">
        <source>Nothing published yet</source>
        <translation>まだ公開されたものはありません</translation>
    </message>
    <message id="PublishedFiles.Empty.Subtitle">
        <source>When an agent publishes a file or you share a conversation, it appears here.</source>
        <translation>エージェントがファイルを公開したり会話を共有したりすると、ここに表示されます。</translation>
    </message>
    <message id="PublishedFiles.Empty.Filtered.Title">
        <source>No files match</source>
        <translation>一致するファイルはありません</translation>
    </message>
    <message id="PublishedFiles.Pagination.CurrentPageFormat">
        <source>Page %1</source>
        <translation>%1 ページ</translation>
    </message>
    <message id="PublishedFiles.PageSize.OptionFormat">
        <source>%1 per page</source>
        <translation>%1 件ずつ表示</translation>
    </message>
    <message id="PublishedFiles.Pagination.Previous">
        <source>Previous</source>
        <translation>前へ</translation>
    </message>
    <message id="PublishedFiles.Pagination.Next">
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message id="PublishedFiles.Provenance.Task">
        <source>Task</source>
        <translation>タスク</translation>
    </message>
    <message id="PublishedFiles.Row.Removing">
        <source>Removing…</source>
        <translation>削除中…</translation>
    </message>
    <message id="PublishedFiles.Row.Downloading">
        <source>Downloading…</source>
        <translation>ダウンロード中…</translation>
    </message>
    <message id="PublishedFiles.Row.Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="PublishedFiles.OpenTask">
        <source>Open task</source>
        <translation>タスクを開く</translation>
    </message>
    <message id="PublishedFiles.Row.Copy">
        <source>Copy link</source>
        <translation>リンクをコピー</translation>
    </message>
    <message id="PublishedFiles.QuickLook">
        <source>Quick Look</source>
        <translation>クイックルック</translation>
    </message>
    <message id="PublishedFiles.Row.Download">
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message id="PublishedFiles.Row.Open">
        <source>Open in browser</source>
        <translation>ブラウザで開く</translation>
    </message>
    <message id="PublishedFiles.ShowInFinder">
        <source>Show in file manager</source>
        <translation>ファイルマネージャで表示</translation>
    </message>
    <message id="PublishedFiles.Preview.Reload">
        <source>Reload</source>
        <translation>再読み込み</translation>
    </message>
    <message id="PublishedFiles.Preview.Close">
        <source>Close preview</source>
        <translation>プレビューを閉じる</translation>
    </message>
    <message id="PublishedFiles.Preview.Unsupported.Title">
        <source>No preview for this file</source>
        <translation>このファイルはプレビューできません</translation>
    </message>
    <message id="PublishedFiles.Preview.Unsupported.Message">
        <source>Images, web pages and PDF documents are shown here. Download the file to open it with another application.</source>
        <translation>画像、ウェブページ、PDF はここに表示されます。ほかのアプリで開くにはファイルをダウンロードしてください。</translation>
    </message>
    <message id="PublishedFiles.Preview.Download">
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message id="PublishedFiles.Delete.TitleFormat">
        <source>Delete “%1”?</source>
        <translation>「%1」を削除しますか？</translation>
    </message>
    <message id="PublishedFiles.Delete.Body">
        <source>The public link stops working. Copies cached on the way may stay reachable for a few minutes.</source>
        <translation>公開リンクは使えなくなります。途中でキャッシュされたコピーは数分間残ることがあります。</translation>
    </message>
    <message id="PublishedFiles.Delete.Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="PublishedFiles.Delete.Confirm">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="quickbar.defaultAgent">
        <source>Default agent</source>
        <translation>デフォルトエージェント</translation>
    </message>
    <message id="quickbar.switchAgent">
        <source>SWITCH AGENT</source>
        <translation>エージェントを切り替え</translation>
    </message>
    <message id="quickbar.recentSessions">
        <source>RECENT SESSIONS</source>
        <translation>最近のセッション</translation>
    </message>
    <message id="quickbar.newSession">
        <source>New session</source>
        <translation>新しいセッション</translation>
    </message>
    <message id="quickbar.picker.tooltip">
        <source>Ask about an app</source>
        <translation>アプリについて質問</translation>
    </message>
    <message id="quickbar.picker.empty">
        <source>No apps are running</source>
        <translation>実行中のアプリはありません</translation>
    </message>
    <message id="quickbar.app.sendScreenshot">
        <source>Send screenshot</source>
        <translation>スクリーンショットを送信</translation>
    </message>
    <message id="quickbar.app.sendContent">
        <source>Ask about its content</source>
        <translation>内容について質問</translation>
    </message>
    <message id="quickbar.sendScreenshotToVantor">
        <source>Send screenshot to Vantor</source>
        <translation>スクリーンショットを Vantor に送信</translation>
    </message>
    <message id="%@ replied via %@">
        <source>%1 replied via %2</source>
        <translation>%1 が %2 で返信しました</translation>
    </message>
    <message id="%@ replied">
        <source>%1 replied</source>
        <translation>%1 が返信しました</translation>
    </message>
    <message id="Message from %@ via %@ → %@">
        <source>Message from %1 via %2 → %3</source>
        <translation>%1 から %2 経由のメッセージ → %3</translation>
    </message>
    <message id="New message via %@ → %@">
        <source>New message via %1 → %2</source>
        <translation>%1 経由の新しいメッセージ → %2</translation>
    </message>
    <message id="%@ needs approval">
        <source>%1 needs approval</source>
        <translation>%1 の承認が必要です</translation>
    </message>
    <message id="Dashboard.EventType.awaitingApproval">
        <source>Awaiting approval</source>
        <translation>承認待ち</translation>
    </message>
    <message id="Dashboard.EventType.completed">
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message id="Dashboard.EventType.partial">
        <source>Partial result</source>
        <translation>一部のみ完了</translation>
    </message>
    <message id="Dashboard.EventType.failed">
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message id="Dashboard.EventType.inbound">
        <source>Incoming</source>
        <translation>受信</translation>
    </message>
    <message id="Dashboard.EventType.inProgress">
        <source>In progress</source>
        <translation>実行中</translation>
    </message>
    <message id="Dashboard.Event.ScheduleSucceeded.%@">
        <source>Scheduled run by %1 finished</source>
        <translation>%1 のスケジュール実行が完了しました</translation>
    </message>
    <message id="Dashboard.Event.ScheduleFailed.%@.%@">
        <source>Scheduled run by %1 failed: %2</source>
        <translation>%1 のスケジュール実行が失敗しました: %2</translation>
    </message>
    <message id="Dashboard.Feed.Title">
        <source>Activity</source>
        <translation>アクティビティ</translation>
    </message>
    <message id="Dashboard.Feed.FilterType">
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message id="Dashboard.Feed.FilterAgent">
        <source>Agent</source>
        <translation>エージェント</translation>
    </message>
    <message id="Dashboard.Feed.FilterChannel">
        <source>Channel</source>
        <translation>チャネル</translation>
    </message>
    <message id="Common.All">
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message id="Dashboard.Feed.Yesterday">
        <source>Yesterday</source>
        <translation>昨日</translation>
    </message>
    <message id="Dashboard.Feed.Earlier">
        <source>Earlier</source>
        <translation>それ以前</translation>
    </message>
    <message id="Dashboard.Feed.EmptyTitle">
        <source>No activity yet</source>
        <translation>まだアクティビティはありません</translation>
    </message>
    <message id="Dashboard.Feed.EmptyDescription">
        <source>Replies, approvals and scheduled runs of your agents show up here.</source>
        <translation>エージェントの返信、承認、スケジュール実行がここに表示されます。</translation>
    </message>
    <message id="Dashboard.Operations.Title">
        <source>Operations</source>
        <translation>オペレーション</translation>
    </message>
    <message id="Dashboard.Operations.ViewAll">
        <source>View all</source>
        <translation>すべて表示</translation>
    </message>
    <message id="Dashboard.Operations.Attention">
        <source>Needs attention</source>
        <translation>要対応</translation>
    </message>
    <message id="Dashboard.Operations.Attention.Empty">
        <source>Nothing is waiting for you.</source>
        <translation>対応待ちのものはありません。</translation>
    </message>
    <message id="Dashboard.Operations.Active">
        <source>Running</source>
        <translation>実行中</translation>
    </message>
    <message id="Dashboard.Operations.Active.Empty">
        <source>No task is running.</source>
        <translation>実行中のタスクはありません。</translation>
    </message>
    <message id="Dashboard.Operations.Results">
        <source>Results</source>
        <translation>結果</translation>
    </message>
    <message id="Dashboard.Operations.Results.Empty">
        <source>Finished work shows up here.</source>
        <translation>完了した作業がここに表示されます。</translation>
    </message>
    <message id="More">
        <source>More</source>
        <translation>さらに表示</translation>
    </message>
    <message id="Collapse">
        <source>Collapse</source>
        <translation>折りたたむ</translation>
    </message>
    <message id="TaskInspector.Section.Overview">
        <source>Overview</source>
        <translation>概要</translation>
    </message>
    <message id="TaskInspector.Section.Artifacts">
        <source>Artifacts</source>
        <translation>成果物</translation>
    </message>
    <message id="TaskInspector.Section.Sources">
        <source>Sources</source>
        <translation>ソース</translation>
    </message>
    <message id="TaskInspector.Draft">
        <source>Draft</source>
        <translation>下書き</translation>
    </message>
    <message id="TaskInspector.Artifacts" numerus="yes">
        <source>Artifacts</source>
        <translation>
            <numerusform>成果物</numerusform>
        </translation>
    </message>
    <message id="TaskInspector.Sources" numerus="yes">
        <source>Sources</source>
        <translation>
            <numerusform>ソース</numerusform>
        </translation>
    </message>
    <message id="TaskInspector.WorkPlan">
        <source>Work plan</source>
        <translation>作業計画</translation>
    </message>
    <message id="TaskInspector.Decisions">
        <source>Waiting for approval</source>
        <translation>承認待ち</translation>
    </message>
    <message id="TaskInspector.Context">
        <source>Context</source>
        <translation>コンテキスト</translation>
    </message>
    <message id="TaskInspector.Folder">
        <source>Working folder</source>
        <translation>作業フォルダ</translation>
    </message>
    <message id="TaskInspector.NotSet">
        <source>Not set</source>
        <translation>未設定</translation>
    </message>
    <message id="TaskInspector.Session">
        <source>Session</source>
        <translation>セッション</translation>
    </message>
    <message id="TaskInspector.Sources.Empty">
        <source>No sources cited yet</source>
        <translation>引用されたソースはまだありません</translation>
    </message>
    <message id="Resources.Empty.Title">
        <source>No artifacts yet</source>
        <translation>成果物はまだありません</translation>
    </message>
    <message id="Resources.Empty.Subtitle">
        <source>Images, links and files from this task appear here.</source>
        <translation>このタスクの画像、リンク、ファイルがここに表示されます。</translation>
    </message>
    <message id="Resources">
        <source>Resources</source>
        <translation>リソース</translation>
    </message>
    <message id="Resources.Section.Deliverables">
        <source>Deliverables</source>
        <translation>成果物</translation>
    </message>
    <message id="Resources.Section.Referenced">
        <source>Referenced</source>
        <translation>参照</translation>
    </message>
    <message id="Resources.Action.PasteToComposer">
        <source>Add to message</source>
        <translation>メッセージに追加</translation>
    </message>
    <message id="Resources.Action.OpenInApp">
        <source>Open in default app</source>
        <translation>デフォルトのアプリで開く</translation>
    </message>
    <message id="Resources.Action.ShowInFinder">
        <source>Show in file manager</source>
        <translation>ファイルマネージャで表示</translation>
    </message>
    <message id="Resources.Source.Attachment">
        <source>Attachment</source>
        <translation>添付ファイル</translation>
    </message>
    <message id="Resources.Source.File">
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message id="Resources.Preview.Previous">
        <source>Previous image</source>
        <translation>前の画像</translation>
    </message>
    <message id="Resources.Preview.Next">
        <source>Next image</source>
        <translation>次の画像</translation>
    </message>
    <message id="Resources.Preview.LoadFailed">
        <source>Couldn't load the image</source>
        <translation>画像を読み込めませんでした</translation>
    </message>
    <message id="Resources.Preview.Counter">
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message id="Resources.Preview.Unavailable.Title">
        <source>Preview unavailable</source>
        <translation>プレビューできません</translation>
    </message>
    <message id="Resources.Preview.Unreadable.Message">
        <source>Couldn't open this file for preview — it may be too large or an unsupported format.</source>
        <translation>このファイルはプレビューできませんでした。サイズが大きすぎるか、対応していない形式の可能性があります。</translation>
    </message>
    <message id="Resources.Preview.Missing.Message">
        <source>This file may have been deleted or moved to another location.</source>
        <translation>このファイルは削除されたか、別の場所に移動された可能性があります。</translation>
    </message>
    <message id="WorkPlan.StoppedAfter">
        <source>Stopped after %1 of %2 steps</source>
        <translation>%2 ステップ中 %1 ステップで停止</translation>
    </message>
    <message id="island.pill.running">
        <source>%1 running</source>
        <translation>%1 件実行中</translation>
    </message>
    <message id="island.pill.waiting">
        <source>%1 waiting for you</source>
        <translation>%1 件が応答待ち</translation>
    </message>
    <message id="island.pill.runningAndWaiting">
        <source>%1 running · %2 waiting</source>
        <translation>%1 件実行中 · %2 件応答待ち</translation>
    </message>
    <message id="island.pill.attention" numerus="yes">
        <source>%n need attention</source>
        <translation>
            <numerusform>%n 件に対応が必要</numerusform>
        </translation>
    </message>
    <message id="island.pill.runningAndAttention" numerus="yes">
        <source>%1 running · %n need attention</source>
        <translation>
            <numerusform>%1 件実行中 · %n 件に対応が必要</numerusform>
        </translation>
    </message>
    <message id="island.row.youPrefix">
        <source>You: %1</source>
        <translation>あなた: %1</translation>
    </message>
    <message id="island.suggestion.accept">
        <source>Send this reply</source>
        <translation>この返信を送信</translation>
    </message>
    <message id="island.approval.prompt">
        <source>Allow %1? %2</source>
        <translation>%1 を許可しますか？%2</translation>
    </message>
    <message id="island.question.openInChat">
        <source>Open in chat</source>
        <translation>チャットで開く</translation>
    </message>
    <message id="island.question.other">
        <source>Answer in chat</source>
        <translation>チャットで回答</translation>
    </message>
    <message id="island.question.skip">
        <source>Skip</source>
        <translation>スキップ</translation>
    </message>
    <message id="island.question.recommended">
        <source>Recommended</source>
        <translation>おすすめ</translation>
    </message>
    <message id="island.question.error">
        <source>Couldn’t send your answer. Try again.</source>
        <translation>回答を送信できませんでした。もう一度お試しください。</translation>
    </message>
    <message id="island.question.defer.multipleQuestions">
        <source>%1 questions: answer them in the chat</source>
        <translation>%1 件の質問: チャットで回答してください</translation>
    </message>
    <message id="island.question.defer.multiSelect">
        <source>Several answers allowed: answer in the chat</source>
        <translation>複数回答可: チャットで回答してください</translation>
    </message>
    <message id="island.question.defer.hasPreview">
        <source>Options with previews: answer in the chat</source>
        <translation>プレビュー付きの選択肢: チャットで回答してください</translation>
    </message>
    <message id="island.question.defer.tooManyOptions">
        <source>Too many options to show here: answer in the chat</source>
        <translation>選択肢が多すぎます: チャットで回答してください</translation>
    </message>
    <message id="island.startNewTask">
        <source>Start a new task</source>
        <translation>新しいタスクを開始</translation>
    </message>
    <message id="meeting.transcript.stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="meeting.island.keep_recording">
        <source>Keep recording</source>
        <translation>録音を続ける</translation>
    </message>
    <message id="zop.micoff.row.off">
        <source>Mic off — task keeps running · %1 or click to restore</source>
        <translation>マイクオフ — タスクは継続中 · %1 またはクリックで戻す</translation>
    </message>
    <message id="zop.micoff.row.off.click">
        <source>Mic off — task keeps running · click to restore</source>
        <translation>マイクオフ — タスクは継続中 · クリックで戻す</translation>
    </message>
    <message id="zop.micoff.row.interrupt">
        <source>%1 to interrupt · Esc to end the call</source>
        <translation>%1 で割り込み · Esc で通話終了</translation>
    </message>
    <message id="zop.micoff.row.hint">
        <source>%1 to turn the mic off · Esc to end the call</source>
        <translation>%1 でマイクをオフ · Esc で通話終了</translation>
    </message>
    <message id="zop.micoff.row.hint.click">
        <source>Click the mic to turn it off · Esc to end the call</source>
        <translation>マイクをクリックしてオフ · Esc で通話終了</translation>
    </message>
    <message id="zop.micoff.restore">
        <source>Turn microphone back on</source>
        <translation>マイクをオンに戻す</translation>
    </message>
    <message id="zop.micoff.turnoff">
        <source>Turn microphone off</source>
        <translation>マイクをオフにする</translation>
    </message>
    <message id="zop.micoff.row.end">
        <source>End call</source>
        <translation>通話を終了</translation>
    </message>
    <message id="Settings.Meetings.TabTitle">
        <source>Meetings</source>
        <translation>会議</translation>
    </message>
    <message id="Appearance, shortcuts, intelligence, and system behavior">
        <source>Appearance, shortcuts, intelligence, and system behavior</source>
        <translation>外観、ショートカット、インテリジェンス、システムの動作</translation>
    </message>
    <message id="Choose how Vantor listens, speaks, and responds">
        <source>Choose how Vantor listens, speaks, and responds</source>
        <translation>Vantor の聞き方、話し方、応答のしかたを選びます</translation>
    </message>
    <message id="Configure capture, vocabulary, and automatic detection">
        <source>Configure capture, vocabulary, and automatic detection</source>
        <translation>録音、語彙、自動検出を設定します</translation>
    </message>
    <message id="Review access to this computer and connected apps">
        <source>Review access to this computer and connected apps</source>
        <translation>このコンピュータと接続済みアプリへのアクセスを確認します</translation>
    </message>
    <message id="Manage your plan, usage, and billing details">
        <source>Manage your plan, usage, and billing details</source>
        <translation>プラン、使用量、請求情報を管理します</translation>
    </message>
    <message id="Pair an iPhone for remote control">
        <source>Pair an iPhone for remote control</source>
        <translation>リモート操作用に iPhone をペアリングします</translation>
    </message>
    <message id="Use your iPhone to control this computer through Vantor.">
        <source>Use your iPhone to control this computer through Vantor.</source>
        <translation>Vantor を通じて iPhone からこのコンピュータを操作できます。</translation>
    </message>
    <message id="Generate a short-lived code on this computer, then scan or enter it on your iPhone.">
        <source>Generate a short-lived code on this computer, then scan or enter it on your iPhone.</source>
        <translation>このコンピュータで有効期限の短いコードを作成し、iPhone でスキャンまたは入力します。</translation>
    </message>
    <message id="Pair iPhone">
        <source>Pair iPhone</source>
        <translation>iPhone をペアリング</translation>
    </message>
    <message id="Pairing">
        <source>Pairing</source>
        <translation>ペアリング</translation>
    </message>
    <message id="Generating code…">
        <source>Generating code…</source>
        <translation>コードを作成中…</translation>
    </message>
    <message id="Try Again">
        <source>Try Again</source>
        <translation>再試行</translation>
    </message>
    <message id="Remote pairing QR code">
        <source>Remote pairing QR code</source>
        <translation>リモートペアリング用 QR コード</translation>
    </message>
    <message id="Copy code">
        <source>Copy code</source>
        <translation>コードをコピー</translation>
    </message>
    <message id="Expires in %@">
        <source>Expires in %@</source>
        <translation>有効期限まで %@</translation>
    </message>
    <message id="Code expired">
        <source>Code expired</source>
        <translation>コードの有効期限が切れました</translation>
    </message>
    <message id="Regenerate">
        <source>Regenerate</source>
        <translation>再作成</translation>
    </message>
    <message id="Generate new code">
        <source>Generate new code</source>
        <translation>新しいコードを作成</translation>
    </message>
    <message id="Paired iPhone">
        <source>Paired iPhone</source>
        <translation>ペアリング済みの iPhone</translation>
    </message>
    <message id="Revoke iPhone">
        <source>Revoke iPhone</source>
        <translation>iPhone の登録を解除</translation>
    </message>
    <message id="No iPhone paired yet.">
        <source>No iPhone paired yet.</source>
        <translation>ペアリングされた iPhone はまだありません。</translation>
    </message>
    <message id="Revoke paired iPhone?">
        <source>Revoke paired iPhone?</source>
        <translation>ペアリング済みの iPhone を解除しますか？</translation>
    </message>
    <message id="This revokes the current iPhone pairing for this computer. Pair again to reconnect.">
        <source>This revokes the current iPhone pairing for this computer. Pair again to reconnect.</source>
        <translation>このコンピュータとの現在の iPhone のペアリングを解除します。再接続するにはもう一度ペアリングしてください。</translation>
    </message>
    <message id="App %@">
        <source>App %@</source>
        <translation>アプリ %@</translation>
    </message>
    <message id="Last seen %@">
        <source>Last seen %@</source>
        <translation>最終確認 %@</translation>
    </message>
    <message id="Remote pairing did not return a code.">
        <source>Remote pairing did not return a code.</source>
        <translation>リモートペアリングでコードが返されませんでした。</translation>
    </message>
    <message id="If no dialog appeared, allow screen capture for Vantor Dadeziz in your desktop&#x27;s privacy settings.">
        <source>If no dialog appeared, allow screen capture for Vantor Dadeziz in your desktop's privacy settings.</source>
        <translation>ダイアログが表示されなかった場合は、デスクトップのプライバシー設定で Vantor Dadeziz の画面キャプチャを許可してください。</translation>
    </message>
    <message id="Open Privacy Settings">
        <source>Open Privacy Settings</source>
        <translation>プライバシー設定を開く</translation>
    </message>
    <message id="Grant">
        <source>Grant</source>
        <translation>許可</translation>
    </message>
    <message id="System Permissions">
        <source>System Permissions</source>
        <translation>システムの権限</translation>
    </message>
    <message id="The engine may need these permissions for screen capture and UI automation tasks.">
        <source>The engine may need these permissions for screen capture and UI automation tasks.</source>
        <translation>画面キャプチャや UI 自動化のタスクに、エンジンがこれらの権限を必要とする場合があります。</translation>
    </message>
    <message id="Screen Recording">
        <source>Screen Recording</source>
        <translation>画面収録</translation>
    </message>
    <message id="Required for screenshot and screen capture tools">
        <source>Required for screenshot and screen capture tools</source>
        <translation>スクリーンショットと画面キャプチャのツールに必要です</translation>
    </message>
    <message id="Accessibility">
        <source>Accessibility</source>
        <translation>アクセシビリティ</translation>
    </message>
    <message id="Required for UI automation and element inspection">
        <source>Required for UI automation and element inspection</source>
        <translation>UI の自動化と要素の検査に必要です</translation>
    </message>
    <message id="Waiting for engine to start…">
        <source>Waiting for engine to start…</source>
        <translation>エンジンの起動を待っています…</translation>
    </message>
    <message id="Checking…">
        <source>Checking…</source>
        <translation>確認中…</translation>
    </message>
    <message id="Refresh Status">
        <source>Refresh Status</source>
        <translation>状態を更新</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>はじめる</translation>
    </message>
    <message id="Skip for Now">
        <source>Skip for Now</source>
        <translation>今はスキップ</translation>
    </message>
    <message id="Engine not reachable — start it first, then refresh">
        <source>Engine not reachable — start it first, then refresh</source>
        <translation>エンジンに接続できません — 起動してから更新してください</translation>
    </message>
    <message id="Failed to request permission — engine not reachable">
        <source>Failed to request permission — engine not reachable</source>
        <translation>権限を要求できませんでした — エンジンに接続できません</translation>
    </message>
    <message id="Behavior">
        <source>Behavior</source>
        <translation>動作</translation>
    </message>
    <message id="Vantor Voice">
        <source>Vantor Voice</source>
        <translation>Vantor Voice</translation>
    </message>
    <message id="Listen and respond hands-free while Vantor completes real work.">
        <source>Listen and respond hands-free while Vantor completes real work.</source>
        <translation>Vantor が実際の作業を進める間、ハンズフリーで聞いて応答します。</translation>
    </message>
    <message id="Voice.TokenUsage.Note">
        <source>Voice calls use tokens only during actual conversation — when you speak and Vantor responds. Staying on a call in silence costs nothing.</source>
        <translation>音声通話でトークンを使うのは、あなたが話し Vantor が応答する実際の会話の間だけです。無言で通話を続けても費用はかかりません。</translation>
    </message>
    <message id="Connect to LINE">
        <source>Connect to LINE</source>
        <translation>LINE に接続</translation>
    </message>
    <message id="Connect to Microsoft Teams">
        <source>Connect to Microsoft Teams</source>
        <translation>Microsoft Teams に接続</translation>
    </message>
    <message id="Add the Vantor Official Account on LINE, then send the code below to link this account.">
        <source>Add the Vantor Official Account on LINE, then send the code below to link this account.</source>
        <translation>LINE で Vantor 公式アカウントを友だち追加し、下のコードを送信してこのアカウントと連携してください。</translation>
    </message>
    <message id="In a Teams chat or channel where Vantor is installed, send the command below to link that conversation.">
        <source>In a Teams chat or channel where Vantor is installed, send the command below to link that conversation.</source>
        <translation>Vantor をインストールした Teams のチャットまたはチャネルで下のコマンドを送信し、その会話を連携してください。</translation>
    </message>
    <message id="QR code to add Vantor on LINE">
        <source>QR code to add Vantor on LINE</source>
        <translation>LINE で Vantor を追加する QR コード</translation>
    </message>
    <message id="Send this code in the chat:">
        <source>Send this code in the chat:</source>
        <translation>チャットでこのコードを送信してください：</translation>
    </message>
    <message id="Send this command in the Teams conversation:">
        <source>Send this command in the Teams conversation:</source>
        <translation>Teams の会話でこのコマンドを送信してください：</translation>
    </message>
    <message id="Copy command">
        <source>Copy command</source>
        <translation>コマンドをコピー</translation>
    </message>
    <message id="Waiting for you to link…">
        <source>Waiting for you to link…</source>
        <translation>連携を待っています…</translation>
    </message>
    <message id="Waiting for you to bind in Teams…">
        <source>Waiting for you to bind in Teams…</source>
        <translation>Teams での連携を待っています…</translation>
    </message>
    <message id="Connect">
        <source>Connect</source>
        <translation>接続</translation>
    </message>
    <message id="No whitespace allowed">
        <source>No whitespace allowed</source>
        <translation>空白は使用できません</translation>
    </message>
    <message id="Morvane Cloud not configured — check Settings">
        <source>Morvane Cloud not configured — check Settings</source>
        <translation>Morvane Cloud が設定されていません。設定を確認してください</translation>
    </message>
    <message id="Invalid value">
        <source>Invalid value</source>
        <translation>無効な値です</translation>
    </message>
    <message id="Choose an agent">
        <source>Choose an agent</source>
        <translation>エージェントを選択</translation>
    </message>
    <message id="Invalid request">
        <source>Invalid request</source>
        <translation>無効なリクエストです</translation>
    </message>
    <message id="This bot is already registered (possibly by another user)">
        <source>This bot is already registered (possibly by another user)</source>
        <translation>このボットは既に登録されています（別のユーザーによる可能性があります）</translation>
    </message>
    <message id="This bot could not be registered">
        <source>This bot could not be registered</source>
        <translation>このボットを登録できませんでした</translation>
    </message>
    <message id="Check the highlighted fields">
        <source>Check the highlighted fields</source>
        <translation>強調表示された項目を確認してください</translation>
    </message>
    <message id="WeCom registration failed — please try again">
        <source>WeCom registration failed — please try again</source>
        <translation>WeCom の登録に失敗しました。もう一度お試しください</translation>
    </message>
    <message id="WeCom registration failed">
        <source>WeCom registration failed</source>
        <translation>WeCom の登録に失敗しました</translation>
    </message>
    <message id="This app is already registered (possibly by another user)">
        <source>This app is already registered (possibly by another user)</source>
        <translation>このアプリは既に登録されています（別のユーザーによる可能性があります）</translation>
    </message>
    <message id="This app could not be registered">
        <source>This app could not be registered</source>
        <translation>このアプリを登録できませんでした</translation>
    </message>
    <message id="Registration failed — please try again">
        <source>Registration failed — please try again</source>
        <translation>登録に失敗しました。もう一度お試しください</translation>
    </message>
    <message id="Registration failed">
        <source>Registration failed</source>
        <translation>登録に失敗しました</translation>
    </message>
    <message id="Couldn't register the bot — please try again">
        <source>Couldn't register the bot — please try again</source>
        <translation>ボットを登録できませんでした。もう一度お試しください</translation>
    </message>
    <message id="WeCom bot registered">
        <source>WeCom bot registered</source>
        <translation>WeCom ボットを登録しました</translation>
    </message>
    <message id="WeCom bot saved, but the subscriber didn't start — the gateway will retry">
        <source>WeCom bot saved, but the subscriber didn't start — the gateway will retry</source>
        <translation>WeCom ボットを保存しましたが、受信処理を開始できませんでした。ゲートウェイが再試行します</translation>
    </message>
    <message id="Lark bot registered">
        <source>Lark bot registered</source>
        <translation>Lark ボットを登録しました</translation>
    </message>
    <message id="Feishu bot registered">
        <source>Feishu bot registered</source>
        <translation>Feishu ボットを登録しました</translation>
    </message>
    <message id="Teams bot registered">
        <source>Teams bot registered</source>
        <translation>Teams ボットを登録しました</translation>
    </message>
    <message id="Couldn't start WeChat connection — please try again">
        <source>Couldn't start WeChat connection — please try again</source>
        <translation>WeChat への接続を開始できませんでした。もう一度お試しください</translation>
    </message>
    <message id="Couldn't reach WeChat — please try again">
        <source>Couldn't reach WeChat — please try again</source>
        <translation>WeChat に接続できませんでした。もう一度お試しください</translation>
    </message>
    <message id="Couldn't start LINE pairing — please try again">
        <source>Couldn't start LINE pairing — please try again</source>
        <translation>LINE との連携を開始できませんでした。もう一度お試しください</translation>
    </message>
    <message id="LINE connected">
        <source>LINE connected</source>
        <translation>LINE に接続しました</translation>
    </message>
    <message id="Couldn't generate a binding code — please try again">
        <source>Couldn't generate a binding code — please try again</source>
        <translation>連携コードを生成できませんでした。もう一度お試しください</translation>
    </message>
    <message id="Teams conversation connected">
        <source>Teams conversation connected</source>
        <translation>Teams の会話を連携しました</translation>
    </message>
    <message id="Expires in %1">
        <source>Expires in %1</source>
        <translation>%1 後に期限切れ</translation>
    </message>
    <message id="Add WeCom Bot">
        <source>Add WeCom Bot</source>
        <translation>WeCom ボットを追加</translation>
    </message>
    <message id="Register a smart bot and choose which agent answers incoming messages.">
        <source>Register a smart bot and choose which agent answers incoming messages.</source>
        <translation>スマートボットを登録し、受信メッセージに応答するエージェントを選択してください。</translation>
    </message>
    <message id="Open WeCom admin console to create a smart bot app">
        <source>Open WeCom admin console to create a smart bot app</source>
        <translation>WeCom 管理コンソールを開いてスマートボットアプリを作成</translation>
    </message>
    <message id="Bot ID">
        <source>Bot ID</source>
        <translation>ボット ID</translation>
    </message>
    <message id="Bot Secret">
        <source>Bot Secret</source>
        <translation>ボットシークレット</translation>
    </message>
    <message id="No agents available">
        <source>No agents available</source>
        <translation>利用できるエージェントがありません</translation>
    </message>
    <message id="Display Name">
        <source>Display Name</source>
        <translation>表示名</translation>
    </message>
    <message id="Optional">
        <source>Optional</source>
        <translation>任意</translation>
    </message>
    <message id="Registering…">
        <source>Registering…</source>
        <translation>登録中…</translation>
    </message>
    <message id="Register Bot">
        <source>Register Bot</source>
        <translation>ボットを登録</translation>
    </message>
    <message id="Lowercase letters, numbers, and hyphens only">
        <source>Lowercase letters, numbers, and hyphens only</source>
        <translation>小文字の英字、数字、ハイフンのみ使用できます</translation>
    </message>
    <message id="This name is reserved">
        <source>This name is reserved</source>
        <translation>この名前は予約されています</translation>
    </message>
    <message id="A server with this name already exists">
        <source>A server with this name already exists</source>
        <translation>この名前のサーバーは既に存在します</translation>
    </message>
    <message id="PublishedFiles.Download.Started">
        <source>Downloading…</source>
        <translation>ダウンロード中…</translation>
    </message>
    <message id="PublishedFiles.Download.SuccessFormat">
        <source>Saved “%1” to Downloads</source>
        <translation>「%1」をダウンロードフォルダに保存しました</translation>
    </message>
    <message id="PublishedFiles.Download.Error.Format">
        <source>Download failed: %1</source>
        <translation>ダウンロードに失敗しました：%1</translation>
    </message>
    <message id="PublishedFiles.Download.Error.InvalidURL">
        <source>This file has no address that can be downloaded.</source>
        <translation>このファイルにはダウンロードできるアドレスがありません。</translation>
    </message>
    <message id="PublishedFiles.Download.Error.BadStatusFormat">
        <source>The server answered with an error (HTTP %1).</source>
        <translation>サーバーがエラーを返しました（HTTP %1）。</translation>
    </message>
    <message id="PublishedFiles.Download.Error.TooLarge">
        <source>The file is larger than 256 MB.</source>
        <translation>ファイルが 256 MB を超えています。</translation>
    </message>
    <message id="PublishedFiles.Download.Error.NoFolder">
        <source>The folder for the file could not be made.</source>
        <translation>ファイルの保存先フォルダを作成できませんでした。</translation>
    </message>
    <message id="PublishedFiles.Row.Copied">
        <source>Link copied</source>
        <translation>リンクをコピーしました</translation>
    </message>
    <message id="PublishedFiles.QuickLook.OpenDefault">
        <source>Open with Default Application</source>
        <translation>既定のアプリケーションで開く</translation>
    </message>
    <message id="Credits.Footer.Format">
        <source>Credits extend your monthly quota at %1 per 1M tokens. Unused credits roll over.</source>
        <translation>クレジットは 100 万トークンあたり %1 で月間枠を延長します。未使用のクレジットは繰り越されます。</translation>
    </message>
    <message id="Credits.TokenEquiv.AmountOnly">
        <source>~%1 tokens</source>
        <translation>約 %1 トークン</translation>
    </message>
    <message id="Credits.TokenEquiv.Format">
        <source>~%1 tokens · %2 per 1M token rate</source>
        <translation>約 %1 トークン · 100 万トークンあたり %2</translation>
    </message>
    <message id="Current">
        <source>Current</source>
        <translation>現在</translation>
    </message>
    <message id="Downgrade to %1?">
        <source>Downgrade to %1?</source>
        <translation>%1 にダウングレードしますか？</translation>
    </message>
    <message id="Upgrade to %1?">
        <source>Upgrade to %1?</source>
        <translation>%1 にアップグレードしますか？</translation>
    </message>
    <message id="Downgrade">
        <source>Downgrade</source>
        <translation>ダウングレード</translation>
    </message>
    <message id="Upgrade">
        <source>Upgrade</source>
        <translation>アップグレード</translation>
    </message>
    <message id="Downgrading to %1 on %2">
        <source>Downgrading to %1 on %2</source>
        <translation>%2 に %1 へダウングレード予定</translation>
    </message>
    <message id="Enterprise plan">
        <source>Enterprise plan</source>
        <translation>エンタープライズプラン</translation>
    </message>
    <message id="For power users and large teams">
        <source>For power users and large teams</source>
        <translation>ヘビーユーザーや大規模チーム向け</translation>
    </message>
    <message id="For professionals and small teams">
        <source>For professionals and small teams</source>
        <translation>プロフェッショナルや小規模チーム向け</translation>
    </message>
    <message id="Get started with basic usage">
        <source>Get started with basic usage</source>
        <translation>基本的な使い方から始める</translation>
    </message>
    <message id="Monthly Tokens">
        <source>Monthly Tokens</source>
        <translation>月間トークン</translation>
    </message>
    <message id="billing.payment.incomplete.title">
        <source>Your payment is incomplete</source>
        <translation>お支払いが完了していません</translation>
    </message>
    <message id="billing.payment.incomplete.message">
        <source>Finish confirming your payment method to activate your plan.</source>
        <translation>プランを有効にするには、お支払い方法の確認を完了してください。</translation>
    </message>
    <message id="billing.payment.pastDue.title">
        <source>Your payment is past due</source>
        <translation>お支払いの期限が過ぎています</translation>
    </message>
    <message id="billing.payment.pastDue.message">
        <source>We couldn't charge your card. Update your payment method to keep your plan.</source>
        <translation>カードに請求できませんでした。プランを継続するにはお支払い方法を更新してください。</translation>
    </message>
    <message id="billing.usage.currentPeriod">
        <source>Current billing period</source>
        <translation>現在の請求期間</translation>
    </message>
    <message id="billing.usage.remaining.format">
        <source>%1 remaining</source>
        <translation>残り %1</translation>
    </message>
    <message id="billing.usage.usedPercent.format">
        <source>%1% used</source>
        <translation>%1% 使用済み</translation>
    </message>
    <message id="Your plan changes to %1 immediately, with a higher monthly token allotment. The prorated difference for the rest of this billing period is charged to your card now.">
        <source>Your plan changes to %1 immediately, with a higher monthly token allotment. The prorated difference for the rest of this billing period is charged to your card now.</source>
        <translation>プランはすぐに %1 に変わり、月間トークン枠が増えます。この請求期間の残りの日割り差額は、今すぐカードに請求されます。</translation>
    </message>
    <message id="Your plan will downgrade to %1 at the end of your current billing period. Until then you stay on your current plan and can keep using it normally; the next period bills at the lower rate with a smaller monthly token allotment.">
        <source>Your plan will downgrade to %1 at the end of your current billing period. Until then you stay on your current plan and can keep using it normally; the next period bills at the lower rate with a smaller monthly token allotment.</source>
        <translation>プランは現在の請求期間の終わりに %1 へダウングレードされます。それまでは現在のプランのまま通常どおり利用できます。次の期間からは低い料金で請求され、月間トークン枠も小さくなります。</translation>
    </message>
    <message id="billing.plan.yourPlan">
        <source>Your plan</source>
        <translation>ご利用中のプラン</translation>
    </message>
    <message id="billing.usage.thisPeriod">
        <source>This period</source>
        <translation>今期</translation>
    </message>
    <message id="Cancel downgrade">
        <source>Cancel downgrade</source>
        <translation>ダウングレードを取り消す</translation>
    </message>
    <message id="Manage Subscription">
        <source>Manage Subscription</source>
        <translation>サブスクリプションを管理</translation>
    </message>
    <message id="Grace Tokens">
        <source>Grace Tokens</source>
        <translation>猶予トークン</translation>
    </message>
    <message id="Overage Tokens">
        <source>Overage Tokens</source>
        <translation>超過トークン</translation>
    </message>
    <message id="Credits">
        <source>Credits</source>
        <translation>クレジット</translation>
    </message>
    <message id="billing.credits.detail">
        <source>Prepaid credits keep you going after your monthly tokens run out.</source>
        <translation>プリペイドのクレジットがあれば、月間トークンを使い切った後も使い続けられます。</translation>
    </message>
    <message id="Credit Balance">
        <source>Credit Balance</source>
        <translation>クレジット残高</translation>
    </message>
    <message id="Buy">
        <source>Buy</source>
        <translation>購入</translation>
    </message>
    <message id="Auto-refill when balance runs out">
        <source>Auto-refill when balance runs out</source>
        <translation>残高がなくなったら自動でチャージ</translation>
    </message>
    <message id="Refill amount:">
        <source>Refill amount:</source>
        <translation>チャージ額：</translation>
    </message>
    <message id="billing.plan.choose">
        <source>Choose a plan</source>
        <translation>プランを選択</translation>
    </message>
    <message id="billing.plan.compareDetail">
        <source>Compare plans and switch whenever you need more.</source>
        <translation>プランを比較し、必要なときにいつでも切り替えられます。</translation>
    </message>
    <message id="billing.plan.current">
        <source>Your current plan</source>
        <translation>現在のプラン</translation>
    </message>
    <message id="billing.plan.viewChange">
        <source>Switch to this plan</source>
        <translation>このプランに切り替える</translation>
    </message>
    <message id="Downgrade scheduled">
        <source>Downgrade scheduled</source>
        <translation>ダウングレード予定</translation>
    </message>
    <message id="Paste your %1 address, then authorize Vantor in the browser page that opens.">
        <source>Paste your %1 address, then authorize Vantor in the browser page that opens.</source>
        <translation>%1 のアドレスを貼り付け、開いたブラウザのページで Vantor を承認してください。</translation>
    </message>
    <message id="Details">
        <source>Details</source>
        <translation>詳細</translation>
    </message>
    <message id="Connecting…">
        <source>Connecting…</source>
        <translation>接続中…</translation>
    </message>
    <message id="Edit %1">
        <source>Edit %1</source>
        <translation>%1 を編集</translation>
    </message>
    <message id="e.g. github, twitter-mcp">
        <source>e.g. github, twitter-mcp</source>
        <translation>例：github、twitter-mcp</translation>
    </message>
    <message id="Type">
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message id="stdio (subprocess)">
        <source>stdio (subprocess)</source>
        <translation>stdio（サブプロセス）</translation>
    </message>
    <message id="http (remote URL)">
        <source>http (remote URL)</source>
        <translation>http（リモート URL）</translation>
    </message>
    <message id="Args">
        <source>Args</source>
        <translation>引数</translation>
    </message>
    <message id="Environment Variables">
        <source>Environment Variables</source>
        <translation>環境変数</translation>
    </message>
    <message id="Add Variable">
        <source>Add Variable</source>
        <translation>変数を追加</translation>
    </message>
    <message id="Context (optional)">
        <source>Context (optional)</source>
        <translation>コンテキスト（任意）</translation>
    </message>
    <message id="Instructions for the LLM on how to use this server">
        <source>Instructions for the LLM on how to use this server</source>
        <translation>このサーバーの使い方についての LLM への指示</translation>
    </message>
    <message id="Save &amp; Connect">
        <source>Save &amp; Connect</source>
        <translation>保存して接続</translation>
    </message>
    <message id="unnamed">
        <source>unnamed</source>
        <translation>名前なし</translation>
    </message>
    <message id="No URL configured">
        <source>No URL configured</source>
        <translation>URL が設定されていません</translation>
    </message>
    <message id="Missing credentials">
        <source>Missing credentials</source>
        <translation>認証情報がありません</translation>
    </message>
    <message id="Open the setup guide">
        <source>Open the setup guide</source>
        <translation>セットアップガイドを開く</translation>
    </message>
    <message id="MCPServers.Applying.Hint">
        <source>Applying…</source>
        <translation>適用中…</translation>
    </message>
    <message id="MCPServers.Enabling.Hint">
        <source>Waiting for sign-in in the browser…</source>
        <translation>ブラウザでのサインインを待っています…</translation>
    </message>
    <message id="MCPServers.Enabling.HintAuthorized">
        <source>Connecting…</source>
        <translation>接続中…</translation>
    </message>
    <message id="MCPServers.Applying.Failed">
        <source>Failed to apply</source>
        <translation>適用に失敗しました</translation>
    </message>
    <message id="MCPServers.Enabling.Timeout">
        <source>Timed out while enabling</source>
        <translation>有効化中にタイムアウトしました</translation>
    </message>
    <message id="MCPServers.Enabling.Retry">
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message id="Add self-built Teams bot">
        <source>Add self-built Teams bot</source>
        <translation>自作の Teams ボットを追加</translation>
    </message>
    <message id="Register your own Bot Framework app so its credentials handle inbound and outbound Teams messages.">
        <source>Register your own Bot Framework app so its credentials handle inbound and outbound Teams messages.</source>
        <translation>独自の Bot Framework アプリを登録すると、その認証情報で Teams メッセージの送受信を処理します。</translation>
    </message>
    <message id="Open Teams Developer Portal to create a bot">
        <source>Open Teams Developer Portal to create a bot</source>
        <translation>Teams 開発者ポータルを開いてボットを作成</translation>
    </message>
    <message id="App ID">
        <source>App ID</source>
        <translation>アプリ ID</translation>
    </message>
    <message id="App Password">
        <source>App Password</source>
        <translation>アプリのパスワード</translation>
    </message>
    <message id="client secret">
        <source>client secret</source>
        <translation>クライアントシークレット</translation>
    </message>
    <message id="Register bot">
        <source>Register bot</source>
        <translation>ボットを登録</translation>
    </message>
    <message id="Connect to WeChat">
        <source>Connect to WeChat</source>
        <translation>WeChat に接続</translation>
    </message>
    <message id="Scan with WeChat on your phone; once linked, DMs wake your agent.">
        <source>Scan with WeChat on your phone; once linked, DMs wake your agent.</source>
        <translation>スマートフォンの WeChat でスキャンしてください。連携後はダイレクトメッセージでエージェントが動き出します。</translation>
    </message>
    <message id="QR code expired">
        <source>QR code expired</source>
        <translation>QR コードの有効期限が切れました</translation>
    </message>
    <message id="The code is only valid for a few minutes. Generate a new one to try again.">
        <source>The code is only valid for a few minutes. Generate a new one to try again.</source>
        <translation>コードの有効期間は数分間だけです。新しいコードを生成してもう一度お試しください。</translation>
    </message>
    <message id="Generate new QR code">
        <source>Generate new QR code</source>
        <translation>新しい QR コードを生成</translation>
    </message>
    <message id="QR code to link WeChat">
        <source>QR code to link WeChat</source>
        <translation>WeChat を連携する QR コード</translation>
    </message>
    <message id="Scanned — confirm on your phone…">
        <source>Scanned — confirm on your phone…</source>
        <translation>スキャンしました。スマートフォンで確認してください…</translation>
    </message>
    <message id="Waiting for scan…">
        <source>Waiting for scan…</source>
        <translation>スキャンを待っています…</translation>
    </message>
    <message id="Open WeChat, tap “+” → “Scan”, and scan the QR code above.">
        <source>Open WeChat, tap “+” → “Scan”, and scan the QR code above.</source>
        <translation>WeChat を開き、「+」→「スキャン」をタップして上の QR コードを読み取ってください。</translation>
    </message>
    <message id="Try again">
        <source>Try again</source>
        <translation>もう一度試す</translation>
    </message>
    <message id="Generating QR code…">
        <source>Generating QR code…</source>
        <translation>QR コードを生成中…</translation>
    </message>
    <message id="Connected &amp; listening">
        <source>Connected &amp; listening</source>
        <translation>接続済み・待機中</translation>
    </message>
    <message id="Direct messages from WeChat will be handled by “%1”.">
        <source>Direct messages from WeChat will be handled by “%1”.</source>
        <translation>WeChat からのダイレクトメッセージは「%1」が対応します。</translation>
    </message>
    <message id="Enable user basic info">
        <source>Enable user basic info</source>
        <translation>ユーザーの基本情報を有効にする</translation>
    </message>
    <message id="Grant the user basic info permission so usernames display correctly in conversation titles.">
        <source>Grant the user basic info permission so usernames display correctly in conversation titles.</source>
        <translation>会話のタイトルにユーザー名が正しく表示されるよう、ユーザーの基本情報の権限を付与してください。</translation>
    </message>
    <message id="Open permissions page">
        <source>Open permissions page</source>
        <translation>権限のページを開く</translation>
    </message>
    <message id="View Lark Bot">
        <source>View Lark Bot</source>
        <translation>Lark ボットを表示</translation>
    </message>
    <message id="View Feishu Bot">
        <source>View Feishu Bot</source>
        <translation>Feishu ボットを表示</translation>
    </message>
    <message id="Add Lark Bot">
        <source>Add Lark Bot</source>
        <translation>Lark ボットを追加</translation>
    </message>
    <message id="Add Feishu Bot">
        <source>Add Feishu Bot</source>
        <translation>Feishu ボットを追加</translation>
    </message>
    <message id="Review the configuration you used when registering this bot.">
        <source>Review the configuration you used when registering this bot.</source>
        <translation>このボットを登録したときの設定を確認できます。</translation>
    </message>
    <message id="Create a Lark bot app and choose which agent answers incoming messages.">
        <source>Create a Lark bot app and choose which agent answers incoming messages.</source>
        <translation>Lark ボットアプリを作成し、受信メッセージに応答するエージェントを選択してください。</translation>
    </message>
    <message id="Create a Feishu bot app and choose which agent answers incoming messages.">
        <source>Create a Feishu bot app and choose which agent answers incoming messages.</source>
        <translation>Feishu ボットアプリを作成し、受信メッセージに応答するエージェントを選択してください。</translation>
    </message>
    <message id="Open developer portal to create a Lark bot app">
        <source>Open developer portal to create a Lark bot app</source>
        <translation>開発者ポータルを開いて Lark ボットアプリを作成</translation>
    </message>
    <message id="Open developer portal to create a Feishu bot app">
        <source>Open developer portal to create a Feishu bot app</source>
        <translation>開発者ポータルを開いて Feishu ボットアプリを作成</translation>
    </message>
    <message id="Registered">
        <source>Registered</source>
        <translation>登録済み</translation>
    </message>
    <message id="App Secret">
        <source>App Secret</source>
        <translation>アプリシークレット</translation>
    </message>
    <message id="Ready to record">
        <source>Ready to record</source>
        <translation>録音の準備ができました</translation>
    </message>
    <message id="Meeting recording failed">
        <source>Meeting recording failed</source>
        <translation>会議の録音に失敗しました</translation>
    </message>
    <message id="Record a meeting and Vantor will create notes in Tasks.">
        <source>Record a meeting and Vantor will create notes in Tasks.</source>
        <translation>会議を録音すると、Vantor がタスクにメモを作成します。</translation>
    </message>
    <message id="Finished meeting notes appear in Tasks.">
        <source>Finished meeting notes appear in Tasks.</source>
        <translation>完成した会議メモはタスクに表示されます。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Header">
        <source>Meeting recordings</source>
        <translation>会議の録音</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Footer">
        <source>Recordings stay on this computer until their notes are delivered, then they are deleted.</source>
        <translation>録音はメモが届くまでこのコンピュータに保存され、その後削除されます。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.AudioCoverageReview">
        <source>Some audio was lost when audio devices changed. Check the notes for gaps.</source>
        <translation>オーディオ機器の切り替え時に一部の音声が失われました。メモに抜けがないか確認してください。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.ShowInFinder">
        <source>Show in File Manager</source>
        <translation>ファイルマネージャで表示</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Cancel.Action">
        <source>Delete Recording</source>
        <translation>録音を削除</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Remove">
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Retry">
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message id="Settings.Meetings.Jobs.RetryCleanup">
        <source>Retry Clean-up</source>
        <translation>クリーンアップを再試行</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Cancel.Title">
        <source>Delete this meeting recording?</source>
        <translation>この会議の録音を削除しますか？</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Cancel.Message">
        <source>The recording and its audio are deleted from this computer and no notes are made from it. This cannot be undone.</source>
        <translation>録音とその音声はこのコンピュータから削除され、メモは作成されません。この操作は取り消せません。</translation>
    </message>
    <message id="meeting.start.blocked.mic_denied">
        <source>Vantor can't use the microphone. Allow microphone access in Settings → Permissions.</source>
        <translation>Vantor はマイクを使用できません。設定 → 権限でマイクへのアクセスを許可してください。</translation>
    </message>
    <message id="meeting.start.blocked.insufficient_disk">
        <source>Not enough free disk space to record a meeting.</source>
        <translation>会議を録音するための空きディスク容量が足りません。</translation>
    </message>
    <message id="meeting.start.blocked.capture_release">
        <source>The last recording is still releasing the audio devices. Try again in a moment.</source>
        <translation>前回の録音がまだオーディオ機器を解放しています。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="meeting.autodetect.island.title">
        <source>Meeting detected</source>
        <translation>会議を検出しました</translation>
    </message>
    <message id="meeting.autodetect.island.detail">
        <source>Record this meeting and create notes in Tasks?</source>
        <translation>この会議を録音して、タスクにメモを作成しますか？</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Header">
        <source>Custom vocabulary</source>
        <translation>カスタム語彙</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Intro">
        <source>Names, products and terms that transcription should spell the way you do.</source>
        <translation>文字起こしで正しく表記してほしい名前、製品名、用語。</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Placeholder">
        <source>For example: Morvane, Dana Okafor, Q3 roadmap</source>
        <translation>例: Morvane、Dana Okafor、Q3 ロードマップ</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.SeparatorGuide">
        <source>Separate terms with commas, semicolons or new lines.</source>
        <translation>用語はカンマ、セミコロン、または改行で区切ってください。</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Count">
        <source>%1 of %2 terms</source>
        <translation>%1 / %2 語</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Unsaved">
        <source>Unsaved changes</source>
        <translation>未保存の変更</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Saved">
        <source>Saved</source>
        <translation>保存済み</translation>
    </message>
    <message id="Settings.Meetings.Vocabulary.Usage">
        <source>Sent with each recorded meeting to improve its transcription.</source>
        <translation>録音した会議ごとに送信され、文字起こしの精度を高めます。</translation>
    </message>
    <message id="Settings.Meetings.AutoDetect.Header">
        <source>Automatic detection</source>
        <translation>自動検出</translation>
    </message>
    <message id="Settings.Meetings.AutoDetect.Label">
        <source>Offer to record meetings</source>
        <translation>会議の録音を提案</translation>
    </message>
    <message id="Settings.Meetings.AutoDetect.Detail">
        <source>When Zoom, Microsoft Teams or Tencent Meeting uses the microphone, Vantor asks whether to record.</source>
        <translation>Zoom、Microsoft Teams、Tencent Meeting がマイクを使うと、録音するかどうかを Vantor が尋ねます。</translation>
    </message>
    <message id="Settings.Meetings.Privacy.Header">
        <source>Privacy</source>
        <translation>プライバシー</translation>
    </message>
    <message id="Settings.Meetings.Privacy.Note">
        <source>Recordings stay on this computer until they are transcribed. Nothing is recorded without your approval.</source>
        <translation>録音は文字起こしされるまでこのコンピュータに保存されます。あなたの承認なしに録音されることはありません。</translation>
    </message>
    <message id="QuickStart.Badge.Beta">
        <source>Beta</source>
        <translation>ベータ</translation>
    </message>
    <message id="QuickStart.Badge.Connected">
        <source>Connected</source>
        <translation>接続済み</translation>
    </message>
    <message id="QuickStart.Badge.Enabled">
        <source>Enabled</source>
        <translation>有効</translation>
    </message>
    <message id="Needs setup">
        <source>Needs setup</source>
        <translation>要設定</translation>
    </message>
    <message id="Dashboard.VoicePill.Hint.Start">
        <source>%1 to start a call</source>
        <translation>%1 で通話を開始</translation>
    </message>
    <message id="Dashboard.VoicePill.MicOffHint">
        <source>%1 or click the mic to restore</source>
        <translation>%1 またはマイクをクリックして再開</translation>
    </message>
    <message id="Dashboard.VoicePill.MicOffHintClick">
        <source>Click the mic to restore</source>
        <translation>マイクをクリックして再開</translation>
    </message>
    <message id="Dashboard.VoicePill.InterruptHint">
        <source>%1 to interrupt · Esc to end the call</source>
        <translation>%1 で割り込み · Esc で通話を終了</translation>
    </message>
    <message id="Dashboard.VoicePill.MicHint">
        <source>%1 to turn the mic off · Esc to end the call</source>
        <translation>%1 でマイクをオフ · Esc で通話を終了</translation>
    </message>
    <message id="Dashboard.VoicePill.MicHintClick">
        <source>Click the mic to turn it off · Esc to end the call</source>
        <translation>マイクをクリックしてオフ · Esc で通話を終了</translation>
    </message>
    <message id="Dashboard.VoicePill.EscEnd">
        <source>Esc to end the call</source>
        <translation>Esc で通話を終了</translation>
    </message>
    <message id="Dashboard.Hero.Greeting">
        <source>%1, Welcome to Vantor</source>
        <translation>%1 さん、Vantor へようこそ</translation>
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
        <translation>ワークスペース</translation>
    </message>
    <message id="Dashboard.Banner.Awaiting">
        <source>Awaiting</source>
        <translation>承認待ち</translation>
    </message>
    <message id="Dashboard.Card.Dismiss.Tooltip">
        <source>Don't show this again</source>
        <translation>今後表示しない</translation>
    </message>
    <message id="Dashboard.Setup.HideAll">
        <source>Show fewer setup suggestions</source>
        <translation>セットアップの提案を減らす</translation>
    </message>
    <message id="Dashboard.Setup.ShowAll">
        <source>Show all setup suggestions</source>
        <translation>セットアップの提案をすべて表示</translation>
    </message>
    <message id="Dashboard.MemorySheet.Title">
        <source>Turn on Episodic Memory?</source>
        <translation>エピソード記憶をオンにしますか？</translation>
    </message>
    <message id="Dashboard.MemorySheet.Body">
        <source>Vantor remembers the people, projects, and decisions that matter across your conversations. You can switch it off at any time in Settings.</source>
        <translation>Vantor は会話をまたいで大切な人、プロジェクト、決定を記憶します。設定でいつでもオフにできます。</translation>
    </message>
    <message id="Add Bot">
        <source>Add Bot</source>
        <translation>ボットを追加</translation>
    </message>
    <message id="All messages">
        <source>All messages</source>
        <translation>すべてのメッセージ</translation>
    </message>
    <message id="Channel">
        <source>Channel</source>
        <translation>チャンネル</translation>
    </message>
    <message id="Chat with your agent on LINE">
        <source>Chat with your agent on LINE</source>
        <translation>LINE でエージェントとチャット</translation>
    </message>
    <message id="Connect WeChat">
        <source>Connect WeChat</source>
        <translation>WeChat を接続</translation>
    </message>
    <message id="Connect a Teams conversation, then @mention or DM Vantor there to trigger tasks.">
        <source>Connect a Teams conversation, then @mention or DM Vantor there to trigger tasks.</source>
        <translation>Teams の会話を接続し、そこで Vantor に @メンションまたは DM してタスクを実行します。</translation>
    </message>
    <message id="Connect bot">
        <source>Connect bot</source>
        <translation>ボットを接続</translation>
    </message>
    <message id="Conversation">
        <source>Conversation</source>
        <translation>会話</translation>
    </message>
    <message id="Create bot">
        <source>Create bot</source>
        <translation>ボットを作成</translation>
    </message>
    <message id="Delete Teams bot">
        <source>Delete Teams bot</source>
        <translation>Teams ボットを削除</translation>
    </message>
    <message id="Delete WeCom bot">
        <source>Delete WeCom bot</source>
        <translation>WeCom ボットを削除</translation>
    </message>
    <message id="Delete bot">
        <source>Delete bot</source>
        <translation>ボットを削除</translation>
    </message>
    <message id="Direct message">
        <source>Direct message</source>
        <translation>ダイレクトメッセージ</translation>
    </message>
    <message id="Disconnect WeChat account">
        <source>Disconnect WeChat account</source>
        <translation>WeChat アカウントの接続を解除</translation>
    </message>
    <message id="Disconnect conversation">
        <source>Disconnect conversation</source>
        <translation>会話の接続を解除</translation>
    </message>
    <message id="Disconnected">
        <source>Disconnected</source>
        <translation>切断</translation>
    </message>
    <message id="Engine offline">
        <source>Engine offline</source>
        <translation>エンジンはオフライン</translation>
    </message>
    <message id="Engine online">
        <source>Engine online</source>
        <translation>エンジンはオンライン</translation>
    </message>
    <message id="Failed">
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message id="Feishu bots refreshed">
        <source>Feishu bots refreshed</source>
        <translation>Feishu ボットを更新しました</translation>
    </message>
    <message id="Group chat">
        <source>Group chat</source>
        <translation>グループチャット</translation>
    </message>
    <message id="LINE connection isn't available right now">
        <source>LINE connection isn't available right now</source>
        <translation>現在 LINE 接続は利用できません</translation>
    </message>
    <message id="Lark bots refreshed">
        <source>Lark bots refreshed</source>
        <translation>Lark ボットを更新しました</translation>
    </message>
    <message id="Loading accounts…">
        <source>Loading accounts…</source>
        <translation>アカウントを読み込み中…</translation>
    </message>
    <message id="Loading bots…">
        <source>Loading bots…</source>
        <translation>ボットを読み込み中…</translation>
    </message>
    <message id="Loading chats…">
        <source>Loading chats…</source>
        <translation>チャットを読み込み中…</translation>
    </message>
    <message id="Login expired — disconnect and scan again to reconnect.">
        <source>Login expired — disconnect and scan again to reconnect.</source>
        <translation>ログインの有効期限が切れました — 接続を解除し、もう一度スキャンして再接続してください。</translation>
    </message>
    <message id="Mentions only">
        <source>Mentions only</source>
        <translation>メンションのみ</translation>
    </message>
    <message id="Mentions only (needs Bot ID)">
        <source>Mentions only (needs Bot ID)</source>
        <translation>メンションのみ（ボット ID が必要）</translation>
    </message>
    <message id="No chats found — make sure the bot is added to at least one group">
        <source>No chats found — make sure the bot is added to at least one group</source>
        <translation>チャットが見つかりません — ボットが少なくとも 1 つのグループに追加されていることを確認してください</translation>
    </message>
    <message id="No self-built bots. Most users connect with the official Vantor bot above.">
        <source>No self-built bots. Most users connect with the official Vantor bot above.</source>
        <translation>自作のボットはありません。ほとんどのユーザーは上の公式 Vantor ボットで接続しています。</translation>
    </message>
    <message id="Open the Lark/Feishu setup guide">
        <source>Open the Lark/Feishu setup guide</source>
        <translation>Lark/Feishu のセットアップガイドを開く</translation>
    </message>
    <message id="Open the Teams setup guide">
        <source>Open the Teams setup guide</source>
        <translation>Teams のセットアップガイドを開く</translation>
    </message>
    <message id="Open the WeCom setup guide">
        <source>Open the WeCom setup guide</source>
        <translation>WeCom のセットアップガイドを開く</translation>
    </message>
    <message id="Reconnect needed">
        <source>Reconnect needed</source>
        <translation>再接続が必要</translation>
    </message>
    <message id="Refresh Feishu bots">
        <source>Refresh Feishu bots</source>
        <translation>Feishu ボットを更新</translation>
    </message>
    <message id="Refresh Lark bots">
        <source>Refresh Lark bots</source>
        <translation>Lark ボットを更新</translation>
    </message>
    <message id="Refresh WeChat accounts">
        <source>Refresh WeChat accounts</source>
        <translation>WeChat アカウントを更新</translation>
    </message>
    <message id="Refresh WeCom bots">
        <source>Refresh WeCom bots</source>
        <translation>WeCom ボットを更新</translation>
    </message>
    <message id="Setup guide">
        <source>Setup guide</source>
        <translation>セットアップガイド</translation>
    </message>
    <message id="Silent">
        <source>Silent</source>
        <translation>サイレント</translation>
    </message>
    <message id="Unknown">
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
    <message id="WeChat accounts refreshed">
        <source>WeChat accounts refreshed</source>
        <translation>WeChat アカウントを更新しました</translation>
    </message>
    <message id="WeCom bots refreshed">
        <source>WeCom bots refreshed</source>
        <translation>WeCom ボットを更新しました</translation>
    </message>
    <message id="Auto-detect">
        <source>Auto-detect</source>
        <translation>自動検出</translation>
    </message>
    <message id="中文">
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message id="Voice.Agent.Info">
        <source>The agent Vantor uses by default on calls. You can also just say "switch to the XX agent" during a call.</source>
        <translation>通話で Vantor が既定で使うエージェントです。通話中に「XX エージェントに切り替えて」と話しかけることもできます。</translation>
    </message>
    <message id="Voice.BargeIn.Label">
        <source>Interruptions</source>
        <translation>割り込み</translation>
    </message>
    <message id="Voice.BargeIn.Info">
        <source>Interrupt Vantor anytime while it's speaking, for a more natural conversation. Best with headphones — on speakers the mic picks up Vantor's own voice and can mistake it for you, cutting off mid-sentence.</source>
        <translation>Vantor が話している間いつでも割り込めるので、より自然に会話できます。ヘッドホンの使用をおすすめします。スピーカーではマイクが Vantor 自身の声を拾ってあなたの声と取り違え、途中で話が途切れることがあります。</translation>
    </message>
    <message id="Voice.BargeIn.FinishThenListen">
        <source>Finish then listen</source>
        <translation>話し終えてから聞く</translation>
    </message>
    <message id="Voice.BargeIn.Interruptible">
        <source>Interruptible</source>
        <translation>割り込み可</translation>
    </message>
    <message id="Voice.FastEffort.Label">
        <source>Fast responses on calls</source>
        <translation>通話での高速応答</translation>
    </message>
    <message id="Voice.FastEffort.Footer">
        <source>Vantor answers calls with a quicker, lighter effort. Turn off for more thorough replies.</source>
        <translation>通話では Vantor がより速く軽い処理で応答します。より丁寧な応答が必要な場合はオフにしてください。</translation>
    </message>
    <message id="Voice.FastEffort.UnavailableFooter">
        <source>The running engine does not offer fast responses. Update the engine to use them.</source>
        <translation>実行中のエンジンは高速応答に対応していません。使用するにはエンジンを更新してください。</translation>
    </message>
    <message id="Voice.FastEffort.CheckingFooter">
        <source>Checking whether the engine offers fast responses…</source>
        <translation>エンジンが高速応答に対応しているか確認しています…</translation>
    </message>
    <message id="Voice.Usage.Header">
        <source>How to use</source>
        <translation>使い方</translation>
    </message>
    <message id="Voice.Usage.Trigger">
        <source>Trigger: %@</source>
        <translation>トリガー: %@</translation>
    </message>
    <message id="Voice.Usage.Interrupt">
        <source>Interrupt the reply</source>
        <translation>応答を中断</translation>
    </message>
    <message id="Voice.Usage.Interrupt.Effect">
        <source>Press the trigger while Vantor is speaking</source>
        <translation>Vantor が話している間にトリガーを押す</translation>
    </message>
    <message id="Voice.Usage.Mic">
        <source>Turn the mic off / back on</source>
        <translation>マイクをオフ / オンにする</translation>
    </message>
    <message id="Voice.Usage.Mic.Info">
        <source>The mic comes back automatically after Vantor speaks the result. Handy for meetings or discussions — let Vantor run the task while you talk.</source>
        <translation>Vantor が結果を話し終えると、マイクは自動的に戻ります。会議や打ち合わせに便利です。話している間も Vantor にタスクを任せられます。</translation>
    </message>
    <message id="Voice.Usage.Mic.Effect">
        <source>Press the trigger during a call</source>
        <translation>通話中にトリガーを押す</translation>
    </message>
    <message id="Voice.Usage.Mic.Effect.Click">
        <source>Click the mic icon during a call</source>
        <translation>通話中にマイクアイコンをクリック</translation>
    </message>
    <message id="Voice.Usage.End">
        <source>End the call</source>
        <translation>通話を終了</translation>
    </message>
    <message id="Voice.Usage.End.Effect">
        <source>Press Esc</source>
        <translation>Esc を押す</translation>
    </message>
    <message id="Computer Use permission unavailable — update or restart the engine">
        <source>Computer Use permission unavailable — update or restart the engine</source>
        <translation>コンピューター操作の権限を取得できません — エンジンを更新または再起動してください</translation>
    </message>
    <message id="Could not update the Computer Use permission">
        <source>Could not update the Computer Use permission</source>
        <translation>コンピューター操作の権限を更新できませんでした</translation>
    </message>
    <message id="Could not clear saved Computer Use app blocks">
        <source>Could not clear saved Computer Use app blocks</source>
        <translation>保存されたコンピューター操作のアプリブロックを解除できませんでした</translation>
    </message>
    <message id="Not required on this system">
        <source>Not required on this system</source>
        <translation>このシステムでは不要</translation>
    </message>
    <message id="Permissions.SystemAudio.Title">
        <source>System Audio</source>
        <translation>システムオーディオ</translation>
    </message>
    <message id="Permissions.SystemAudio.Detail">
        <source>Meeting capture records the sound server's output monitor; no permission is needed.</source>
        <translation>会議の録音はサウンドサーバーの出力モニターを使います。権限は不要です。</translation>
    </message>
    <message id="Permissions.OpenSystemSettings">
        <source>Open System Settings</source>
        <translation>システム設定を開く</translation>
    </message>
    <message id="Permissions.ComputerControl.Footer">
        <source>Computer Use needs the engine's screen capture and accessibility permissions.</source>
        <translation>コンピューター操作にはエンジンの画面キャプチャとアクセシビリティの権限が必要です。</translation>
    </message>
    <message id="App Access">
        <source>App Access</source>
        <translation>アプリのアクセス</translation>
    </message>
    <message id="Computer Control">
        <source>Computer Control</source>
        <translation>コンピューター操作</translation>
    </message>
    <message id="Microphone">
        <source>Microphone</source>
        <translation>マイク</translation>
    </message>
    <message id="Required for voice conversations and meeting capture">
        <source>Required for voice conversations and meeting capture</source>
        <translation>音声会話と会議の録音に必要です</translation>
    </message>
    <message id="Required for UI automation and shortcuts">
        <source>Required for UI automation and shortcuts</source>
        <translation>UI の自動操作とショートカットに必要です</translation>
    </message>
    <message id="Always Allow Computer Use">
        <source>Always Allow Computer Use</source>
        <translation>コンピューター操作を常に許可</translation>
    </message>
    <message id="Enabled for permitted apps and automated tasks">
        <source>Enabled for permitted apps and automated tasks</source>
        <translation>許可されたアプリと自動タスクで有効です</translation>
    </message>
    <message id="Required before Vantor can observe or control apps">
        <source>Required before Vantor can observe or control apps</source>
        <translation>Vantor がアプリを監視・操作するには必要です</translation>
    </message>
    <message id="Saved App Blocks">
        <source>Saved App Blocks</source>
        <translation>保存されたアプリブロック</translation>
    </message>
    <message id="%n user-saved blocks" numerus="yes">
        <source>%n user-saved blocks</source>
        <translation>
            <numerusform>ユーザーが保存したブロック %n 件</numerusform>
        </translation>
    </message>
    <message id="Calendar">
        <source>Calendar</source>
        <translation>カレンダー</translation>
    </message>
    <message id="Full access granted">
        <source>Full access granted</source>
        <translation>フルアクセスが許可されています</translation>
    </message>
    <message id="Write-only — grant full access to read events">
        <source>Write-only — grant full access to read events</source>
        <translation>書き込みのみ — 予定を読むにはフルアクセスを許可してください</translation>
    </message>
    <message id="Denied — press Grant to allow access">
        <source>Denied — press Grant to allow access</source>
        <translation>拒否されています — 「許可」を押すとアクセスを許可できます</translation>
    </message>
    <message id="Denied — enable in the system settings → Privacy → Calendars">
        <source>Denied — enable in the system settings → Privacy → Calendars</source>
        <translation>拒否されています — システム設定 → プライバシー → カレンダーで有効にしてください</translation>
    </message>
    <message id="Restricted by device policy">
        <source>Restricted by device policy</source>
        <translation>デバイスのポリシーで制限されています</translation>
    </message>
    <message id="Required to query and manage your events">
        <source>Required to query and manage your events</source>
        <translation>予定の検索と管理に必要です</translation>
    </message>
    <message id="Requesting…">
        <source>Requesting…</source>
        <translation>リクエスト中…</translation>
    </message>
    <message id="Example">
        <source>Example</source>
        <translation>例</translation>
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
        <translation>Vantor はこのチャンネルにいます</translation>
    </message>
    <message id="Message #launch-room">
        <source>Message #launch-room</source>
        <translation>#launch-room へのメッセージ</translation>
    </message>
    <message id="Ask Vantor...">
        <source>Ask Vantor...</source>
        <translation>Vantor に聞く...</translation>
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
        <translation>Vantor、スタンドアップの前にローンチの障害をまとめて。</translation>
    </message>
    <message id="3 blockers: QA sign-off, JP copy, and ad budget approval. I opened follow-ups for each owner.">
        <source>3 blockers: QA sign-off, JP copy, and ad budget approval. I opened follow-ups for each owner.</source>
        <translation>障害は3件です：QA の承認、日本語コピー、広告予算の承認。各担当者にフォローアップを作成しました。</translation>
    </message>
    <message id="Draft the update for the exec channel.">
        <source>Draft the update for the exec channel.</source>
        <translation>経営陣チャンネル向けのアップデートを下書きして。</translation>
    </message>
    <message id="Any new blockers?">
        <source>Any new blockers?</source>
        <translation>新しい障害はある？</translation>
    </message>
    <message id="Only QA sign-off is still red. I will ping Zelka at 10:00.">
        <source>Only QA sign-off is still red. I will ping Zelka at 10:00.</source>
        <translation>QA の承認だけがまだ赤です。10:00 に Zelka へ連絡します。</translation>
    </message>
    <message id="LINE Dadeziz">
        <source>LINE Dadeziz</source>
        <translation>LINE Dadeziz</translation>
    </message>
    <message id="Personal chat">
        <source>Personal chat</source>
        <translation>個人チャット</translation>
    </message>
    <message id="Always-on assistant">
        <source>Always-on assistant</source>
        <translation>いつでも使えるアシスタント</translation>
    </message>
    <message id="Send a message">
        <source>Send a message</source>
        <translation>メッセージを送信</translation>
    </message>
    <message id="Message">
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
    <message id="You">
        <source>You</source>
        <translation>あなた</translation>
    </message>
    <message id="Remind me what changed in the campaign today.">
        <source>Remind me what changed in the campaign today.</source>
        <translation>今日キャンペーンで何が変わったか教えて。</translation>
    </message>
    <message id="CTR improved 12%. The Osaka ad set drove most of the lift.">
        <source>CTR improved 12%. The Osaka ad set drove most of the lift.</source>
        <translation>CTR が 12% 向上しました。伸びの大半は大阪の広告セットによるものです。</translation>
    </message>
    <message id="Make a short note for tomorrow.">
        <source>Make a short note for tomorrow.</source>
        <translation>明日用に短いメモを作って。</translation>
    </message>
    <message id="Can you check today&#x27;s numbers?">
        <source>Can you check today's numbers?</source>
        <translation>今日の数字を確認してくれる？</translation>
    </message>
    <message id="Done. Revenue is ahead of plan, but cart drop-off rose after 8 PM.">
        <source>Done. Revenue is ahead of plan, but cart drop-off rose after 8 PM.</source>
        <translation>完了しました。売上は計画を上回っていますが、午後8時以降にカート離脱が増えました。</translation>
    </message>
    <message id="Growth Ops">
        <source>Growth Ops</source>
        <translation>Growth Ops</translation>
    </message>
    <message id="Campaign Planning">
        <source>Campaign Planning</source>
        <translation>キャンペーン企画</translation>
    </message>
    <message id="Mention Vantor in group chat">
        <source>Mention Vantor in group chat</source>
        <translation>グループチャットで Vantor をメンション</translation>
    </message>
    <message id="Send to Campaign Planning">
        <source>Send to Campaign Planning</source>
        <translation>キャンペーン企画に送信</translation>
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
        <translation>@Vantor このスレッドをローンチのチェックリストにして。</translation>
    </message>
    <message id="Checklist created with 7 tasks. I assigned owners from the thread and marked two risks.">
        <source>Checklist created with 7 tasks. I assigned owners from the thread and marked two risks.</source>
        <translation>7件のタスクでチェックリストを作成しました。スレッドから担当者を割り当て、2つのリスクに印を付けました。</translation>
    </message>
    <message id="Add a reminder for creative review.">
        <source>Add a reminder for creative review.</source>
        <translation>クリエイティブレビューのリマインダーを追加して。</translation>
    </message>
    <message id="@Vantor status?">
        <source>@Vantor status?</source>
        <translation>@Vantor 状況は？</translation>
    </message>
    <message id="5 of 7 tasks are done. Creative review is next.">
        <source>5 of 7 tasks are done. Creative review is next.</source>
        <translation>7件中5件のタスクが完了しました。次はクリエイティブレビューです。</translation>
    </message>
    <message id="Product Launch">
        <source>Product Launch</source>
        <translation>製品ローンチ</translation>
    </message>
    <message id="Launch Daily">
        <source>Launch Daily</source>
        <translation>ローンチ日報</translation>
    </message>
    <message id="Vantor bot in group">
        <source>Vantor bot in group</source>
        <translation>グループ内の Vantor ボット</translation>
    </message>
    <message id="Send to Launch Daily">
        <source>Send to Launch Daily</source>
        <translation>ローンチ日報に送信</translation>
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
        <translation>@Vantor 今日の未決事項をまとめて。</translation>
    </message>
    <message id="Open decisions: pricing page copy, QA owner, and go-live time. I can draft a decision note.">
        <source>Open decisions: pricing page copy, QA owner, and go-live time. I can draft a decision note.</source>
        <translation>未決事項：料金ページのコピー、QA 担当者、公開日時。決定メモを下書きできます。</translation>
    </message>
    <message id="Please draft it.">
        <source>Please draft it.</source>
        <translation>下書きをお願い。</translation>
    </message>
    <message id="@Vantor what still needs approval?">
        <source>@Vantor what still needs approval?</source>
        <translation>@Vantor まだ承認が必要なものは？</translation>
    </message>
    <message id="Pricing page copy is waiting on final approval.">
        <source>Pricing page copy is waiting on final approval.</source>
        <translation>料金ページのコピーが最終承認待ちです。</translation>
    </message>
    <message id="Customer Success">
        <source>Customer Success</source>
        <translation>カスタマーサクセス</translation>
    </message>
    <message id="VIP Accounts">
        <source>VIP Accounts</source>
        <translation>VIP アカウント</translation>
    </message>
    <message id="Smart bot replies in group">
        <source>Smart bot replies in group</source>
        <translation>グループでスマートボットが返信</translation>
    </message>
    <message id="Send to VIP Accounts">
        <source>Send to VIP Accounts</source>
        <translation>VIP アカウントに送信</translation>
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
        <translation>@Vantor 緊急の顧客エスカレーションをまとめて。</translation>
    </message>
    <message id="Two urgent accounts need follow-up. I prepared reply drafts and owner notes.">
        <source>Two urgent accounts need follow-up. I prepared reply drafts and owner notes.</source>
        <translation>フォローが必要な緊急アカウントが2件あります。返信の下書きと担当者向けメモを用意しました。</translation>
    </message>
    <message id="Send me the top account first.">
        <source>Send me the top account first.</source>
        <translation>最優先のアカウントから送って。</translation>
    </message>
    <message id="@Vantor any VIP risk today?">
        <source>@Vantor any VIP risk today?</source>
        <translation>@Vantor 今日 VIP のリスクはある？</translation>
    </message>
    <message id="One renewal risk. I flagged the account and drafted next steps.">
        <source>One renewal risk. I flagged the account and drafted next steps.</source>
        <translation>更新のリスクが1件あります。アカウントに印を付け、次のステップを下書きしました。</translation>
    </message>
    <message id="WeChat Wrenlet">
        <source>WeChat Wrenlet</source>
        <translation>WeChat Wrenlet</translation>
    </message>
    <message id="Direct messages wake your agent">
        <source>Direct messages wake your agent</source>
        <translation>ダイレクトメッセージでエージェントが起動します</translation>
    </message>
    <message id="Draft a reply to the client about the delayed shipment.">
        <source>Draft a reply to the client about the delayed shipment.</source>
        <translation>配送遅延についてクライアントへの返信を下書きして。</translation>
    </message>
    <message id="Drafted a polite update with a new delivery window and a discount offer. Want me to send it?">
        <source>Drafted a polite update with a new delivery window and a discount offer. Want me to send it?</source>
        <translation>新しいお届け予定と割引のご案内を添えた丁寧な連絡を下書きしました。送信しますか？</translation>
    </message>
    <message id="Yes, and remind me to follow up tomorrow.">
        <source>Yes, and remind me to follow up tomorrow.</source>
        <translation>はい、それと明日フォローするようリマインドして。</translation>
    </message>
    <message id="What&#x27;s on my plate today?">
        <source>What's on my plate today?</source>
        <translation>今日の予定は？</translation>
    </message>
    <message id="Two calls and the launch review at 3 PM. I moved the design sync to Thursday.">
        <source>Two calls and the launch review at 3 PM. I moved the design sync to Thursday.</source>
        <translation>通話が2件と午後3時のローンチレビューです。デザインの打ち合わせは木曜日に移しました。</translation>
    </message>
    <message id="Engineering">
        <source>Engineering</source>
        <translation>エンジニアリング</translation>
    </message>
    <message id="#project-alpha">
        <source>#project-alpha</source>
        <translation>#project-alpha</translation>
    </message>
    <message id="Message #project-alpha">
        <source>Message #project-alpha</source>
        <translation>#project-alpha へのメッセージ</translation>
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
        <translation>今日は PR を3件マージしました。CI はグリーンです。デプロイは午後5時の予定です。</translation>
    </message>
    <message id="All systems green. Deploy at 5 PM as planned.">
        <source>All systems green. Deploy at 5 PM as planned.</source>
        <translation>すべて正常です。予定どおり午後5時にデプロイします。</translation>
    </message>
    <message id="Voice.Devices.Header">
        <source>Audio Devices</source>
        <translation>オーディオデバイス</translation>
    </message>
    <message id="Voice.Devices.Footer">
        <source>Device changes take effect on the next call.</source>
        <translation>デバイスの変更は次の通話から反映されます。</translation>
    </message>
    <message id="Voice.Devices.Mic">
        <source>Microphone</source>
        <translation>マイク</translation>
    </message>
    <message id="Voice.Devices.Speaker">
        <source>Speaker</source>
        <translation>スピーカー</translation>
    </message>
    <message id="Voice.Devices.Auto">
        <source>Automatic (system default)</source>
        <translation>自動（システムのデフォルト）</translation>
    </message>
    <message id="Voice.Devices.Disconnected">
        <source>Selected device (disconnected)</source>
        <translation>選択したデバイス（未接続）</translation>
    </message>
    <message id="Voice.Persona.Header">
        <source>Instructions</source>
        <translation>指示</translation>
    </message>
    <message id="Voice.Persona.UseGlobal">
        <source>Use my global instructions</source>
        <translation>グローバルな指示を使う</translation>
    </message>
    <message id="Voice.Persona.Placeholder">
        <source>Describe how Vantor should talk with you — your name, tone, and anything it should always know.</source>
        <translation>Vantor にどう話してほしいかを書いてください — 名前、口調、いつも知っておいてほしいことなど。</translation>
    </message>
    <message id="Voice.Persona.Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="Voice.Persona.Footer.Custom">
        <source>In voice calls Vantor uses only these instructions. Changes take effect on the next call.</source>
        <translation>音声通話では Vantor はこの指示だけを使います。変更は次の通話から反映されます。</translation>
    </message>
    <message id="Voice.Persona.Footer.Global">
        <source>Vantor draws on your global instructions and memory to know who you are. Turn this off to write voice-only instructions instead.</source>
        <translation>Vantor はグローバルな指示とメモリーからあなたのことを知ります。オフにすると音声専用の指示を書けます。</translation>
    </message>
    <message id="Voice.Advanced.Header">
        <source>Advanced</source>
        <translation>詳細</translation>
    </message>
    <message id="Voice.AudioProcessing.Label">
        <source>Audio Processing</source>
        <translation>音声処理</translation>
    </message>
    <message id="Voice.AudioProcessing.Auto">
        <source>Automatic (Recommended)</source>
        <translation>自動（推奨）</translation>
    </message>
    <message id="Voice.AudioProcessing.MacVoice">
        <source>System voice processing</source>
        <translation>システムの音声処理</translation>
    </message>
    <message id="Voice.AudioProcessing.CleanDevice">
        <source>Clean device input</source>
        <translation>デバイスの入力をそのまま使う</translation>
    </message>
    <message id="Voice.AudioProcessing.Footer.MacVoice">
        <source>Helps when Vantor plays through speakers and the microphone may hear it.</source>
        <translation>Vantor の音声をスピーカーで再生し、マイクがそれを拾う可能性があるときに役立ちます。</translation>
    </message>
    <message id="Voice.AudioProcessing.Footer.CleanDevice">
        <source>For microphones or apps that already clean up voice.</source>
        <translation>すでに音声をクリーンにするマイクやアプリ向けです。</translation>
    </message>
    <message id="Voice.AudioProcessing.Footer.Auto">
        <source>Vantor chooses the best microphone processing for the selected devices.</source>
        <translation>選択したデバイスに最適なマイク処理を Vantor が選びます。</translation>
    </message>
    <message id="Voice.AXWarn.Row">
        <source>Keyboard shortcuts need Accessibility permission</source>
        <translation>キーボードショートカットにはアクセシビリティの権限が必要です</translation>
    </message>
    <message id="Voice.AXWarn.OpenPermissions">
        <source>Open Permissions</source>
        <translation>権限を開く</translation>
    </message>
    <message id="Got it">
        <source>Got it</source>
        <translation>了解</translation>
    </message>
    <message id="Research Plan">
        <source>Research Plan</source>
        <translation>リサーチプラン</translation>
    </message>
    <message id="Updated Research Plan">
        <source>Updated Research Plan</source>
        <translation>更新されたリサーチプラン</translation>
    </message>
    <message id="Plan Approved">
        <source>Plan Approved</source>
        <translation>プランが承認されました</translation>
    </message>
    <message id="Plan">
        <source>Plan</source>
        <translation>プラン</translation>
    </message>
    <message id="Plan approved — executing">
        <source>Plan approved — executing</source>
        <translation>プランが承認されました — 実行中</translation>
    </message>
    <message id="Connect to Server">
        <source>Connect to Server</source>
        <translation>サーバーに接続</translation>
    </message>
    <message id="Enter your API endpoint and key to get started.">
        <source>Enter your API endpoint and key to get started.</source>
        <translation>API エンドポイントとキーを入力して始めましょう。</translation>
    </message>
    <message id="Endpoint URL">
        <source>Endpoint URL</source>
        <translation>エンドポイント URL</translation>
    </message>
    <message id="API Key">
        <source>API Key</source>
        <translation>API キー</translation>
    </message>
    <message id="Paste your API key">
        <source>Paste your API key</source>
        <translation>API キーを貼り付け</translation>
    </message>
    <message id="Test Connection">
        <source>Test Connection</source>
        <translation>接続をテスト</translation>
    </message>
    <message id="Testing…">
        <source>Testing…</source>
        <translation>テスト中…</translation>
    </message>
    <message id="Connected successfully">
        <source>Connected successfully</source>
        <translation>正常に接続されました</translation>
    </message>
    <message id="Invalid URL">
        <source>Invalid URL</source>
        <translation>無効な URL</translation>
    </message>
    <message id="Invalid API key">
        <source>Invalid API key</source>
        <translation>無効な API キー</translation>
    </message>
    <message id="Unexpected response">
        <source>Unexpected response</source>
        <translation>予期しない応答</translation>
    </message>
    <message id="Use an https:// address for a remote server">
        <source>Use an https:// address for a remote server</source>
        <translation>リモートサーバーには https:// のアドレスを使用してください</translation>
    </message>
    <message id="The request timed out.">
        <source>The request timed out.</source>
        <translation>リクエストがタイムアウトしました。</translation>
    </message>
    <message id="Save failed: %1">
        <source>Save failed: %1</source>
        <translation>保存に失敗しました: %1</translation>
    </message>
    <message id="Sidebar.FilterByAgent">
        <source>Filter by agent</source>
        <translation>エージェントで絞り込む</translation>
    </message>
    <message id="Sidebar.AllAgents">
        <source>All agents</source>
        <translation>すべてのエージェント</translation>
    </message>
    <message id="Channels">
        <source>Channels</source>
        <translation>チャンネル</translation>
    </message>
    <message id="Auto-run">
        <source>Auto-run</source>
        <translation>自動実行</translation>
    </message>
    <message id="%lld of %lld completed">
        <source>%1 of %2 completed</source>
        <translation>%1 / %2 完了</translation>
    </message>
    <message id="Copy Message">
        <source>Copy Message</source>
        <translation>メッセージをコピー</translation>
    </message>
    <message id="Copy message">
        <source>Copy message</source>
        <translation>メッセージをコピー</translation>
    </message>
    <message id="Show more…">
        <source>Show more…</source>
        <translation>さらに表示…</translation>
    </message>
    <message id="Show less">
        <source>Show less</source>
        <translation>表示を減らす</translation>
    </message>
    <message id="Messages could not be loaded.">
        <source>Messages could not be loaded.</source>
        <translation>メッセージを読み込めませんでした。</translation>
    </message>
    <message id="%1 more items…">
        <source>%1 more items…</source>
        <translation>ほか %1 件…</translation>
    </message>
    <message id="Conversation.SideChat">
        <source>Side Chat</source>
        <translation>サイドチャット</translation>
    </message>
    <message id="Conversation.SideChat.Temporary">
        <source>Temporary conversation. It disappears when you quit the app.</source>
        <translation>一時的な会話です。アプリを終了すると消えます。</translation>
    </message>
    <message id="Conversation.SideChat.Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="Conversation.SideChat.Placeholder">
        <source>Ask anything</source>
        <translation>何でも聞いてください</translation>
    </message>
    <message id="Conversation.SideChat.Stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="Conversation.SideChat.ApprovalTitle">
        <source>Wants to run %1</source>
        <translation>%1 を実行しようとしています</translation>
    </message>
    <message id="Allow">
        <source>Allow</source>
        <translation>許可</translation>
    </message>
    <message id="Conversation.Reply.JumpToSource">
        <source>Show in conversation</source>
        <translation>会話で表示</translation>
    </message>
    <message id="MemoryAtlas.Web.LoadFailed">
        <source>The memory atlas could not be drawn.</source>
        <translation>メモリーアトラスを描画できませんでした。</translation>
    </message>
    <message id="MemoryAtlas.Web.Boot">
        <source>Laying out your memory…</source>
        <translation>メモリーを配置中…</translation>
    </message>
    <message id="MemoryAtlas.Web.Bundle">
        <source>Memory bundle</source>
        <translation>メモリーバンドル</translation>
    </message>
    <message id="MemoryAtlas.Web.Busy">
        <source>Arranging…</source>
        <translation>配置中…</translation>
    </message>
    <message id="MemoryAtlas.Web.Section.Types">
        <source>Types</source>
        <translation>種類</translation>
    </message>
    <message id="MemoryAtlas.Web.Section.Filters">
        <source>Filters</source>
        <translation>フィルタ</translation>
    </message>
    <message id="MemoryAtlas.Web.Search.Placeholder">
        <source>Search entities</source>
        <translation>エンティティを検索</translation>
    </message>
    <message id="MemoryAtlas.Web.Search.Matches">
        <source>matches</source>
        <translation>件一致</translation>
    </message>
    <message id="MemoryAtlas.Web.Search.NoMatches">
        <source>No matches</source>
        <translation>一致なし</translation>
    </message>
    <message id="MemoryAtlas.Web.Filter.HideOther">
        <source>Hide other types</source>
        <translation>その他の種類を隠す</translation>
    </message>
    <message id="MemoryAtlas.Web.Filter.MinSupport">
        <source>Minimum support</source>
        <translation>最小サポート</translation>
    </message>
    <message id="MemoryAtlas.Web.Reset">
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message id="MemoryAtlas.Web.Hint.Line1">
        <source>Drag to move, scroll to zoom.</source>
        <translation>ドラッグで移動、スクロールでズーム。</translation>
    </message>
    <message id="MemoryAtlas.Web.Hint.Line2">
        <source>Click an entity to see its facts.</source>
        <translation>エンティティをクリックすると事実を表示します。</translation>
    </message>
    <message id="MemoryAtlas.Web.Hint.Line3">
        <source>Press Esc to clear the selection.</source>
        <translation>Esc キーで選択を解除します。</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Type">
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Scope">
        <source>Scope</source>
        <translation>範囲</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Degree">
        <source>Connections</source>
        <translation>つながり</translation>
    </message>
    <message id="MemoryAtlas.Web.Meta.Support">
        <source>Support</source>
        <translation>サポート</translation>
    </message>
    <message id="MemoryAtlas.Web.Legend.Toggle">
        <source>Legend</source>
        <translation>凡例</translation>
    </message>
    <message id="MemoryAtlas.Web.NoMatch">
        <source>Nothing matches these filters.</source>
        <translation>このフィルタに一致するものはありません。</translation>
    </message>
    <message id="MemoryAtlas.Web.NoMatch.Reset">
        <source>Reset filters</source>
        <translation>フィルタをリセット</translation>
    </message>
    <message id="MemoryAtlas.Web.Legend.Other">
        <source>Other types</source>
        <translation>その他の種類</translation>
    </message>
    <message id="MemoryAtlas.Web.Legend.OtherShort">
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message id="MemoryAtlas.Web.Showing">
        <source>Showing</source>
        <translation>表示中</translation>
    </message>
    <message id="MemoryAtlas.Web.Facts">
        <source>Facts</source>
        <translation>事実</translation>
    </message>
    <message id="MemoryAtlas.Web.Facts.More">
        <source>more</source>
        <translation>件</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Constellation">
        <source>Constellation</source>
        <translation>星座</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Strata">
        <source>Strata</source>
        <translation>階層</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Domains">
        <source>Domains</source>
        <translation>領域</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Timeline">
        <source>Timeline</source>
        <translation>タイムライン</translation>
    </message>
    <message id="MemoryAtlas.Web.Projection.Attention">
        <source>Attention</source>
        <translation>注目度</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.People">
        <source>People</source>
        <translation>人物</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Orgs">
        <source>Organizations</source>
        <translation>組織</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Projects">
        <source>Projects</source>
        <translation>プロジェクト</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Tools">
        <source>Tools</source>
        <translation>ツール</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Concepts">
        <source>Concepts</source>
        <translation>概念</translation>
    </message>
    <message id="MemoryAtlas.Web.Tier.Docs">
        <source>Documents</source>
        <translation>ドキュメント</translation>
    </message>
    <message id="MemoryAtlas.Web.Timeline.Undated">
        <source>Undated</source>
        <translation>日付なし</translation>
    </message>
    <message id="MemoryAtlas.Web.Attention.Rim">
        <source>Rarely recalled</source>
        <translation>あまり思い出されない</translation>
    </message>
    <message id="MemoryAtlas.Web.Attention.Core">
        <source>Often recalled</source>
        <translation>よく思い出される</translation>
    </message>
    <message id="MemoryAtlas.NativeLoading">
        <source>Loading memory…</source>
        <translation>メモリーを読み込み中…</translation>
    </message>
    <message id="MemoryAtlas.Unsupported.Title">
        <source>Memory Atlas isn't available</source>
        <translation>メモリーアトラスは利用できません</translation>
    </message>
    <message id="MemoryAtlas.Sparse.Title">
        <source>Not enough to draw yet</source>
        <translation>まだ描画できるほどの情報がありません</translation>
    </message>
    <message id="MemoryAtlas.Sparse.Subtitle">
        <source>As Vantor remembers more people, projects and how they relate, they will appear here.</source>
        <translation>Vantor が人物やプロジェクト、それらの関係をより多く記憶すると、ここに表示されます。</translation>
    </message>
    <message id="MemoryAtlas.Empty.OpenSettings">
        <source>Open Settings</source>
        <translation>設定を開く</translation>
    </message>
    <message id="MemoryAtlas.Empty.Hint">
        <source>Turn on episodic memory in Settings</source>
        <translation>設定でエピソード記憶をオンにしてください</translation>
    </message>
    <message id="MemoryAtlas.Empty.Title">
        <source>Memory is off</source>
        <translation>メモリーはオフです</translation>
    </message>
    <message id="MemoryAtlas.Empty.Subtitle">
        <source>Turn on episodic memory to see what Vantor remembers across your conversations.</source>
        <translation>エピソード記憶をオンにすると、Vantor が会話を通じて記憶している内容を確認できます。</translation>
    </message>
    <message id="MemoryAtlas.Building.Title">
        <source>Building your memory</source>
        <translation>メモリーを構築中</translation>
    </message>
    <message id="MemoryAtlas.Building.Subtitle">
        <source>The atlas appears once the first memories are in place.</source>
        <translation>最初の記憶がそろうとアトラスが表示されます。</translation>
    </message>
    <message id="MemoryAtlas.Repair.OpenSettings">
        <source>Open Settings to reinstall</source>
        <translation>設定を開いて再インストール</translation>
    </message>
    <message id="MemoryAtlas.Failed.Title">
        <source>The memory atlas could not be loaded</source>
        <translation>メモリーアトラスを読み込めませんでした</translation>
    </message>
    <message id="MemoryAtlas.Failed.Subtitle">
        <source>The memory files could not be read.</source>
        <translation>メモリーファイルを読み取れませんでした。</translation>
    </message>
    <message id="MemoryAtlas.Failed.Retry">
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message id="MemoryAtlas.OffBanner">
        <source>Memory is off: nothing new is being remembered.</source>
        <translation>メモリーはオフです: 新しい内容は記憶されません。</translation>
    </message>
    <message id="MemoryAtlas.RefreshChip">
        <source>Newer memory available: refresh</source>
        <translation>新しいメモリーがあります: 更新</translation>
    </message>
    <message id="+%1">
        <source>+%1</source>
        <translation>+%1</translation>
    </message>
    <message id="Outline">
        <source>Outline</source>
        <translation>アウトライン</translation>
    </message>
    <message id="Load earlier messages">
        <source>Load earlier messages</source>
        <translation>以前のメッセージを読み込む</translation>
    </message>
    <message id="New update available">
        <source>New update available</source>
        <translation>新しいアップデートがあります</translation>
    </message>
    <message id="Install Now">
        <source>Install Now</source>
        <translation>今すぐインストール</translation>
    </message>
    <message id="Vantor is still working">
        <source>Vantor is still working</source>
        <translation>Vantor はまだ作業中です</translation>
    </message>
    <message id="Vantor is still running tasks. Relaunching now will interrupt that work.">
        <source>Vantor is still running tasks. Relaunching now will interrupt that work.</source>
        <translation>Vantor はまだタスクを実行中です。今すぐ再起動すると作業が中断されます。</translation>
    </message>
    <message id="Wait for Vantor">
        <source>Wait for Vantor</source>
        <translation>Vantor を待つ</translation>
    </message>
    <message id="Update anyway">
        <source>Update anyway</source>
        <translation>このままアップデート</translation>
    </message>
    <message id="You&#x27;re up to date">
        <source>You're up to date</source>
        <translation>最新の状態です</translation>
    </message>
    <message id="Vantor Dadeziz %1 is the latest version.">
        <source>Vantor Dadeziz %1 is the latest version.</source>
        <translation>Vantor Dadeziz %1 は最新バージョンです。</translation>
    </message>
    <message id="Update check failed">
        <source>Update check failed</source>
        <translation>アップデートを確認できませんでした</translation>
    </message>
    <message id="Update failed">
        <source>Update failed</source>
        <translation>アップデートに失敗しました</translation>
    </message>
    <message id="WhatsNew.0_4_9.Highlight1">
        <source>Stronger Episodic Memory — richer shared knowledge can fill gaps while your existing facts stay intact</source>
        <translation>エピソード記憶がさらに強力に — 既存の事実はそのままに、より豊かな共有知識で不足を補えます</translation>
    </message>
    <message id="WhatsNew.0_4_9.Highlight2">
        <source>Choose Auto, OpenAI, or Qwen for realtime voice from the developer routing controls</source>
        <translation>開発者向けのルーティング設定で、リアルタイム音声に自動・OpenAI・Qwen を選択できます</translation>
    </message>
    <message id="WhatsNew.0_4_9.Highlight3">
        <source>Voice settings now apply to the running engine immediately and no longer revive an old mini model</source>
        <translation>音声の設定が実行中のエンジンにすぐ反映され、古い mini モデルが復活することもなくなりました</translation>
    </message>
    <message id="WhatsNew.0_4_8.Highlight1">
        <source>Connect Gmail, Drive, Analytics, and Ads — sign in through your browser</source>
        <translation>Gmail、Drive、Analytics、Ads を接続 — ブラウザからサインインできます</translation>
    </message>
    <message id="WhatsNew.0_4_8.Highlight2">
        <source>Sending or replying in Gmail waits for your click — To, Cc, Bcc, subject and body are all on the card</source>
        <translation>Gmail での送信や返信はクリックするまで待機 — 宛先、Cc、Bcc、件名、本文はすべてカードで確認できます</translation>
    </message>
    <message id="WhatsNew.0_4_8.Highlight3">
        <source>Post to X from Vantor after you approve, including images</source>
        <translation>承認すると Vantor から X に投稿できます。画像も添付可能です</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight1">
        <source>Select any part of a reply to ask about it — your question arrives with the passage attached</source>
        <translation>返信の一部を選択して質問 — その箇所を添えて質問が届きます</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight2">
        <source>Open a side chat to dig into a detail — a full agent, right beside the conversation you were already having</source>
        <translation>サイドチャットを開いて細部を掘り下げ — 進行中の会話のすぐ横で、フル機能のエージェントが使えます</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight3">
        <source>Continue any finished answer in a new chat, and take it to a different agent if you want</source>
        <translation>完了した回答を新しいチャットで続け、必要なら別のエージェントに引き継げます</translation>
    </message>
    <message id="WhatsNew.0_4_7.Highlight4">
        <source>Connect Salesforce, Jira, Confluence and more — 17 services now sign in through your browser</source>
        <translation>Salesforce、Jira、Confluence などを接続 — 17 のサービスにブラウザからサインインできるようになりました</translation>
    </message>
    <message id="WhatsNew.0_4_6.Highlight1">
        <source>Watch Vantor work — a live checklist shows each step of a long task as it finishes</source>
        <translation>Vantor の作業を見守る — 長いタスクの各ステップが完了するたびにライブチェックリストに表示されます</translation>
    </message>
    <message id="WhatsNew.0_4_6.Highlight2">
        <source>Connect your X account so Vantor can read and search on your behalf — posting always waits for your click</source>
        <translation>X アカウントを接続すると、Vantor があなたの代わりに閲覧・検索できます — 投稿は必ずクリックを待ちます</translation>
    </message>
    <message id="WhatsNew.0_4_6.Highlight3">
        <source>Leaving a chat mid-task and coming back no longer loses the task's progress</source>
        <translation>タスクの途中でチャットを離れて戻っても、進行状況が失われなくなりました</translation>
    </message>
    <message id="WhatsNew.0_4_4.Highlight1">
        <source>Tell Vantor how detailed you want replies — concise or thorough — for each agent</source>
        <translation>返信の詳しさ（簡潔または詳細）をエージェントごとに Vantor に指定できます</translation>
    </message>
    <message id="WhatsNew.0_4_4.Highlight2">
        <source>Vantor verifies an MCP server connection the moment you save it</source>
        <translation>MCP サーバーの接続を保存した時点で Vantor が確認します</translation>
    </message>
    <message id="WhatsNew.0_4_4.Highlight3">
        <source>Safer external actions that never silently repeat after a crash, plus a smoother, resizable chat</source>
        <translation>クラッシュ後に勝手に繰り返されない、より安全な外部操作。さらに滑らかでサイズ変更できるチャット</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight1">
        <source>My Memory — explore everything Vantor remembers about you as an interactive 3D map</source>
        <translation>マイメモリー — Vantor があなたについて記憶しているすべてを、インタラクティブな 3D マップで探索</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight2">
        <source>Connect a Shopify store and let Vantor work with your products and orders</source>
        <translation>Shopify ストアを接続して、Vantor に商品や注文を扱わせることができます</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight3">
        <source>A tidier sidebar — Artifacts and My Memory tuck away under More</source>
        <translation>すっきりしたサイドバー — 成果物とマイメモリーは「その他」にまとめました</translation>
    </message>
    <message id="WhatsNew.0_4_3.Highlight4">
        <source>A stopped task always comes back with an answer, and you can see when Vantor is tidying context</source>
        <translation>停止したタスクも必ず回答を返し、Vantor がコンテキストを整理しているときはそれが分かります</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight1">
        <source>Long conversations stay fast — smarter context management that keeps what matters</source>
        <translation>長い会話も高速なまま — 重要な内容を残す、より賢いコンテキスト管理</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight2">
        <source>Find any meeting recording in the file manager, right from the job list</source>
        <translation>ジョブ一覧から、会議の録音をファイルマネージャーですぐに見つけられます</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight3">
        <source>Vantor warns during recording when no speech is coming through</source>
        <translation>録音中に音声が入っていないと Vantor が警告します</translation>
    </message>
    <message id="WhatsNew.0_4_2.Highlight4">
        <source>Lower memory use and smoother scrolling in long chats</source>
        <translation>長いチャットでのメモリー使用量を削減し、スクロールも滑らかに</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight1">
        <source>Vantor suggests the right skill when a task needs one — install and continue in one tap</source>
        <translation>タスクにスキルが必要なとき Vantor が最適なものを提案 — ワンタップでインストールして続行</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight2">
        <source>Jump between agents with Ctrl+1–Ctrl+9; pin and collapse your favorites</source>
        <translation>Ctrl+1–Ctrl+9 でエージェントを切り替え、お気に入りをピン留めや折りたたみ</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight3">
        <source>Cleaner Settings — reorganized General and Permissions</source>
        <translation>すっきりした設定 — 「一般」と「権限」を再構成</translation>
    </message>
    <message id="WhatsNew.0_4_1.Highlight4">
        <source>Steadier sign-in, desktop control across display changes, and safer tool retries</source>
        <translation>より安定したサインイン、ディスプレイ変更をまたぐデスクトップ操作、より安全なツールの再試行</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight1">
        <source>Vantor can now operate this computer — pause, take over, or stop anytime</source>
        <translation>Vantor がこのコンピューターを操作できるようになりました — いつでも一時停止、引き継ぎ、停止が可能</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight2">
        <source>Organize chats into Projects with shared instructions and colors</source>
        <translation>共有の指示と色を設定したプロジェクトでチャットを整理</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight3">
        <source>Agents can ask you questions — answer right from the Island</source>
        <translation>エージェントから質問できるようになりました — アイランドからそのまま回答</translation>
    </message>
    <message id="WhatsNew.0_4_0.Highlight4">
        <source>Faster voice replies for quick tasks, steadier meeting recording</source>
        <translation>簡単なタスクへの音声応答がより速く、会議の録音がより安定</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight1">
        <source>See every agent's tasks at a glance on the redesigned Home</source>
        <translation>新しくなったホームで、すべてのエージェントのタスクをひと目で確認</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight2">
        <source>Full-screen native views for Schedules, Artifacts, and MCP Servers</source>
        <translation>スケジュール、成果物、MCP サーバーをフルスクリーンのネイティブ表示で</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight3">
        <source>Preview published files instantly with Quick Look</source>
        <translation>公開したファイルをクイックルックですぐにプレビュー</translation>
    </message>
    <message id="WhatsNew.0_3_5.Highlight4">
        <source>Steadier voice, safer drafts, and a snappier interface</source>
        <translation>より安定した音声、より安全な下書き、よりきびきびしたインターフェース</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight1">
        <source>Set a default working folder for each agent</source>
        <translation>エージェントごとにデフォルトの作業フォルダを設定</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight2">
        <source>Sessions now open under the right agent</source>
        <translation>セッションが正しいエージェントの下で開くようになりました</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight3">
        <source>More resilient reconnects — no lost activity after a brief disconnect</source>
        <translation>より強固な再接続 — 短い切断の後もアクティビティが失われません</translation>
    </message>
    <message id="WhatsNew.0_3_4.Highlight4">
        <source>Quieter update checks with a one-click Restart</source>
        <translation>アップデートの確認が控えめになり、ワンクリックで再起動</translation>
    </message>
    <message id="Browser Automation">
        <source>Browser Automation</source>
        <translation>ブラウザの自動操作</translation>
    </message>
    <message id="Give agents a dedicated Chrome workspace for reliable browser tasks.">
        <source>Give agents a dedicated Chrome workspace for reliable browser tasks.</source>
        <translation>エージェントに専用の Chrome ワークスペースを用意し、ブラウザ作業を確実に行えるようにします。</translation>
    </message>
    <message id="Connection">
        <source>Connection</source>
        <translation>接続</translation>
    </message>
    <message id="Chrome Control">
        <source>Chrome Control</source>
        <translation>Chrome の操作</translation>
    </message>
    <message id="Agents use a dedicated Chrome automation clone built from one selected Chrome profile. This keeps Playwright stable without taking over your full multi-profile browser.">
        <source>Agents use a dedicated Chrome automation clone built from one selected Chrome profile. This keeps Playwright stable without taking over your full multi-profile browser.</source>
        <translation>エージェントは、選択した 1 つの Chrome プロファイルから作成した専用の自動化用の複製を使います。これにより、複数プロファイルのブラウザ全体を占有せずに Playwright を安定して動かせます。</translation>
    </message>
    <message id="Profile &amp; Behavior">
        <source>Profile &amp; Behavior</source>
        <translation>プロファイルと動作</translation>
    </message>
    <message id="Set up Browser Automation to choose a source profile and connection behavior.">
        <source>Set up Browser Automation to choose a source profile and connection behavior.</source>
        <translation>ブラウザの自動操作を設定すると、ソースプロファイルと接続の動作を選択できます。</translation>
    </message>
    <message id="Keep browser connection alive">
        <source>Keep browser connection alive</source>
        <translation>ブラウザとの接続を維持</translation>
    </message>
    <message id="Source Profile">
        <source>Source Profile</source>
        <translation>ソースプロファイル</translation>
    </message>
    <message id="Pick the Chrome profile that should be cloned into the dedicated automation browser. Automatic mode follows Chrome's last used profile; explicit mode pins one source profile until you change it.">
        <source>Pick the Chrome profile that should be cloned into the dedicated automation browser. Automatic mode follows Chrome's last used profile; explicit mode pins one source profile until you change it.</source>
        <translation>専用の自動化ブラウザに複製する Chrome プロファイルを選択します。自動モードでは Chrome で最後に使ったプロファイルに従い、指定モードでは変更するまで 1 つのソースプロファイルに固定します。</translation>
    </message>
    <message id="Agents do not reuse your entire Chrome app. They use one chosen profile cloned into a dedicated automation browser.">
        <source>Agents do not reuse your entire Chrome app. They use one chosen profile cloned into a dedicated automation browser.</source>
        <translation>エージェントは Chrome アプリ全体を再利用しません。選択した 1 つのプロファイルを専用の自動化ブラウザに複製して使います。</translation>
    </message>
    <message id="Refresh Clone">
        <source>Refresh Clone</source>
        <translation>複製を更新</translation>
    </message>
    <message id="Ready. Agents will use the dedicated Chrome automation browser for browser tasks.">
        <source>Ready. Agents will use the dedicated Chrome automation browser for browser tasks.</source>
        <translation>準備完了。エージェントはブラウザ作業に専用の Chrome 自動化ブラウザを使用します。</translation>
    </message>
    <message id="Connected to Chrome. Browser automation is ready.">
        <source>Connected to Chrome. Browser automation is ready.</source>
        <translation>Chrome に接続しました。ブラウザの自動操作を使用できます。</translation>
    </message>
    <message id="Browser automation configured but not connected.">
        <source>Browser automation configured but not connected.</source>
        <translation>ブラウザの自動操作は設定済みですが、接続されていません。</translation>
    </message>
    <message id="Browser automation is configured but not connected.">
        <source>Browser automation is configured but not connected.</source>
        <translation>ブラウザの自動操作は設定済みですが、接続されていません。</translation>
    </message>
    <message id="Retry Connection">
        <source>Retry Connection</source>
        <translation>接続を再試行</translation>
    </message>
    <message id="This will automatically install the Playwright MCP server and configure a dedicated Chrome automation browser cloned from one of your Chrome profiles.">
        <source>This will automatically install the Playwright MCP server and configure a dedicated Chrome automation browser cloned from one of your Chrome profiles.</source>
        <translation>Playwright MCP サーバーを自動でインストールし、Chrome プロファイルの 1 つから複製した専用の Chrome 自動化ブラウザを設定します。</translation>
    </message>
    <message id="Enable Browser Automation">
        <source>Enable Browser Automation</source>
        <translation>ブラウザの自動操作を有効にする</translation>
    </message>
    <message id="Browser automation needs setup on this computer">
        <source>Browser automation needs setup on this computer</source>
        <translation>このコンピューターではブラウザの自動操作の設定が必要です</translation>
    </message>
    <message id="Playwright MCP is configured but not connected. Run setup to connect to Chrome.">
        <source>Playwright MCP is configured but not connected. Run setup to connect to Chrome.</source>
        <translation>Playwright MCP は設定済みですが、接続されていません。セットアップを実行して Chrome に接続してください。</translation>
    </message>
    <message id="Set Up">
        <source>Set Up</source>
        <translation>設定する</translation>
    </message>
    <message id="Google Chrome is required">
        <source>Google Chrome is required</source>
        <translation>Google Chrome が必要です</translation>
    </message>
    <message id="Browser automation uses Playwright MCP which requires Chrome. Install Chrome and try again.">
        <source>Browser automation uses Playwright MCP which requires Chrome. Install Chrome and try again.</source>
        <translation>ブラウザの自動操作には Chrome を必要とする Playwright MCP を使います。Chrome をインストールしてもう一度お試しください。</translation>
    </message>
    <message id="Download Chrome">
        <source>Download Chrome</source>
        <translation>Chrome をダウンロード</translation>
    </message>
    <message id="Download Node.js">
        <source>Download Node.js</source>
        <translation>Node.js をダウンロード</translation>
    </message>
    <message id="Let agents browse the web using your Chrome — with your sessions, cookies, and logins.">
        <source>Let agents browse the web using your Chrome — with your sessions, cookies, and logins.</source>
        <translation>エージェントがあなたの Chrome でウェブを閲覧できるようにします — セッション、Cookie、ログイン情報もそのまま使えます。</translation>
    </message>
    <message id="Checking connection...">
        <source>Checking connection...</source>
        <translation>接続を確認中...</translation>
    </message>
    <message id="Connected to Chrome">
        <source>Connected to Chrome</source>
        <translation>Chrome に接続済み</translation>
    </message>
    <message id="Ready (connects on demand)">
        <source>Ready (connects on demand)</source>
        <translation>準備完了（必要に応じて接続）</translation>
    </message>
    <message id="Configured but not connected">
        <source>Configured but not connected</source>
        <translation>設定済み・未接続</translation>
    </message>
    <message id="Not configured">
        <source>Not configured</source>
        <translation>未設定</translation>
    </message>
    <message id="Chrome not installed">
        <source>Chrome not installed</source>
        <translation>Chrome がインストールされていません</translation>
    </message>
    <message id="Chrome stays hidden in background. Faster browser tools.">
        <source>Chrome stays hidden in background. Faster browser tools.</source>
        <translation>Chrome はバックグラウンドで非表示のまま待機します。ブラウザツールがより速くなります。</translation>
    </message>
    <message id="Chrome opens on demand and closes after each turn.">
        <source>Chrome opens on demand and closes after each turn.</source>
        <translation>Chrome は必要なときに開き、ターンごとに閉じます。</translation>
    </message>
    <message id="Automatic (last used profile)">
        <source>Automatic (last used profile)</source>
        <translation>自動（最後に使ったプロファイル）</translation>
    </message>
    <message id="Conversation.SideChat.SelectionCount" numerus="yes">
        <source>%n selected passages</source>
        <translation>
            <numerusform>%n 件の選択箇所</numerusform>
        </translation>
    </message>
    <message id="Permissions.Microphone.Allowed">
        <source>Allowed. Voice calls and meeting recordings use the microphone.</source>
        <translation>許可済み。音声通話と会議の録音でマイクを使用します。</translation>
    </message>
    <message id="Permissions.Microphone.Denied">
        <source>Turned off. Voice calls and meeting recordings cannot use the microphone until you allow it here.</source>
        <translation>オフです。ここで許可するまで、音声通話と会議の録音ではマイクを使用できません。</translation>
    </message>
    <message id="Permissions.Microphone.Missing">
        <source>No microphone found. Connect one, or choose an input in the sound settings.</source>
        <translation>マイクが見つかりません。マイクを接続するか、サウンド設定で入力を選択してください。</translation>
    </message>
    <message id="Permissions.Microphone.NotAsked">
        <source>Not decided yet. You are asked the first time a call or a recording needs it.</source>
        <translation>まだ決めていません。通話や録音で初めて必要になったときに確認します。</translation>
    </message>
    <message id="Permissions.Microphone.TurnOff">
        <source>Turn Off</source>
        <translation>オフにする</translation>
    </message>
    <message id="Permissions.Microphone.SoundSettings">
        <source>Open Sound Settings</source>
        <translation>サウンド設定を開く</translation>
    </message>
    <message id="zop.mic.consent.deny">
        <source>Don't Allow</source>
        <translation>許可しない</translation>
    </message>
    <message id="zop.mic.consent.allow">
        <source>Allow</source>
        <translation>許可</translation>
    </message>
    <message id="[%1] %2">
        <source>[%1] %2</source>
        <translation>[%1] %2</translation>
    </message>
    <message id="Couldn&#x27;t read the image file">
        <source>Couldn't read the image file</source>
        <translation>画像ファイルを読み込めませんでした</translation>
    </message>
    <message id="Image must be under 2 MB">
        <source>Image must be under 2 MB</source>
        <translation>画像は 2 MB 未満にしてください</translation>
    </message>
    <message id="zop.mic.refusal.denied">
        <source>Microphone is off for Vantor Dadeziz — turn it on in Settings → Permissions</source>
        <translation>Vantor Dadeziz のマイクはオフです。「設定」→「権限」でオンにしてください</translation>
    </message>
    <message id="zop.mic.refusal.missing">
        <source>No microphone found — connect one or choose it in the sound settings</source>
        <translation>マイクが見つかりません。接続するか、サウンド設定で選択してください</translation>
    </message>
    <message id="Credit balance exhausted. Purchase credits to continue.">
        <source>Credit balance exhausted. Purchase credits to continue.</source>
        <translation>クレジット残高がなくなりました。続けるにはクレジットを購入してください。</translation>
    </message>
    <message id="The cloud endpoint &quot;%1&quot; is not a valid address.">
        <source>The cloud endpoint "%1" is not a valid address.</source>
        <translation>クラウドのエンドポイント「%1」は有効なアドレスではありません。</translation>
    </message>
    <message id="The cloud endpoint &quot;%1&quot; is refused: only https, or http to this computer, keeps the API key from travelling unencrypted.">
        <source>The cloud endpoint "%1" is refused: only https, or http to this computer, keeps the API key from travelling unencrypted.</source>
        <translation>クラウドのエンドポイント「%1」は使用できません。API キーを暗号化せずに送らないよう、https か、このコンピュータへの http だけを使用できます。</translation>
    </message>
    <message id="Browser.Unavailable.Title">
        <source>No web browser could be opened</source>
        <translation>Web ブラウザを開けませんでした</translation>
    </message>
    <message id="Browser.Unavailable.Message">
        <source>Open this address in a browser yourself, on this computer or another device:</source>
        <translation>このアドレスを、このコンピュータまたは別のデバイスのブラウザで開いてください：</translation>
    </message>
    <message id="Browser.Unavailable.Address">
        <source>Address</source>
        <translation>アドレス</translation>
    </message>
    <message id="Browser.Unavailable.Copy">
        <source>Copy Address</source>
        <translation>アドレスをコピー</translation>
    </message>
    <message id="ClaudeMigrate.Onboarding.Title">
        <source>Bring your Claude Code workflow?</source>
        <translation>Claude Code のワークフローを取り込みますか？</translation>
    </message>
    <message id="ClaudeMigrate.Onboarding.Detail">
        <source>We found Claude Code on this computer. Import your skills, agents, and MCP setup.</source>
        <translation>このコンピュータで Claude Code が見つかりました。スキル、エージェント、MCP の設定を取り込めます。</translation>
    </message>
    <message id="QuickStart.Calendar.Title">
        <source>Calendar access</source>
        <translation>カレンダーへのアクセス</translation>
    </message>
    <message id="QuickStart.Calendar.Subtitle">
        <source>Let Vantor read your schedule and create, move, or cancel events in your calendars</source>
        <translation>Vantor が予定を読み取り、カレンダーの予定を作成・移動・キャンセルできるようにします</translation>
    </message>
    <message id="QuickStart.Memory.Title">
        <source>Episodic Memory</source>
        <translation>エピソード記憶</translation>
    </message>
    <message id="QuickStart.Memory.Subtitle">
        <source>Vantor remembers the people, projects, and decisions that matter across your conversations</source>
        <translation>Vantor が会話をまたいで、大切な人やプロジェクト、決定事項を覚えておきます</translation>
    </message>
    <message id="QuickStart.Slack.Title">
        <source>Slack</source>
        <translation>Slack</translation>
    </message>
    <message id="QuickStart.Slack.Subtitle">
        <source>Mention @Vantor in Slack to trigger tasks anytime; results are pushed back to your channels</source>
        <translation>Slack で @Vantor とメンションすればいつでもタスクを実行でき、結果はチャネルに返されます</translation>
    </message>
    <message id="QuickStart.Browser.Title">
        <source>Browser Automation</source>
        <translation>ブラウザ自動化</translation>
    </message>
    <message id="QuickStart.Browser.Subtitle">
        <source>Let Vantor open web pages, run analyses, scrape data, and more</source>
        <translation>Vantor が Web ページを開き、分析やデータの収集などを行えるようにします</translation>
    </message>
    <message id="QuickStart.WeCom.Title">
        <source>WeCom</source>
        <translation>WeCom</translation>
    </message>
    <message id="QuickStart.WeCom.Subtitle">
        <source>Register a WeCom bot to receive messages and trigger Vantor tasks from your team</source>
        <translation>WeCom ボットを登録すると、チームからのメッセージを受け取り Vantor のタスクを実行できます</translation>
    </message>
    <message id="QuickStart.Teams.Title">
        <source>Microsoft Teams</source>
        <translation>Microsoft Teams</translation>
    </message>
    <message id="QuickStart.Teams.Subtitle">
        <source>Connect a Teams conversation to trigger Vantor tasks from chats and channels</source>
        <translation>Teams の会話を連携すると、チャットやチャネルから Vantor のタスクを実行できます</translation>
    </message>
    <message id="Dashboard.Feature.MeetingRecording.Title">
        <source>Record a meeting</source>
        <translation>会議を録音する</translation>
    </message>
    <message id="Dashboard.Feature.MeetingRecording.Subtitle">
        <source>Capture a call and get structured notes — on-device.</source>
        <translation>通話を録音して、整理された議事メモを受け取れます（デバイス上で処理）。</translation>
    </message>
    <message id="Dashboard.Feature.BuildAgent.Title">
        <source>Build a custom agent</source>
        <translation>カスタムエージェントを作る</translation>
    </message>
    <message id="Dashboard.Feature.BuildAgent.Subtitle">
        <source>Create a specialized agent with a defined role, tools, and instructions.</source>
        <translation>役割、ツール、指示を決めた専用のエージェントを作成します。</translation>
    </message>
    <message id="Dashboard.Feature.ScheduleTask.Title">
        <source>Schedule a recurring task</source>
        <translation>定期タスクを設定する</translation>
    </message>
    <message id="Dashboard.Feature.ScheduleTask.Subtitle">
        <source>Let Vantor run a prompt on a cron schedule and notify you with results.</source>
        <translation>Vantor がスケジュールに沿ってプロンプトを実行し、結果を通知します。</translation>
    </message>
    <message id="Dashboard.Feature.SkillStore.Title">
        <source>Browse Public Skills</source>
        <translation>公開スキルを見る</translation>
    </message>
    <message id="Dashboard.Feature.SkillStore.Subtitle">
        <source>One-click install community-built skills that extend Vantor's capabilities.</source>
        <translation>コミュニティが作ったスキルをワンクリックで追加し、Vantor の機能を広げます。</translation>
    </message>
    <message id="Meeting recording unavailable">
        <source>Meeting recording unavailable</source>
        <translation>会議の録音は利用できません</translation>
    </message>
    <message id="Once it runs, open this page again.">
        <source>Once it runs, open this page again.</source>
        <translation>起動したら、このページをもう一度開いてください。</translation>
    </message>
    <message id="Couldn&#x27;t move this conversation. Try again.">
        <source>Couldn't move this conversation. Try again.</source>
        <translation>この会話を移動できませんでした。もう一度お試しください。</translation>
    </message>
    <message id="Invalid cron expression: it needs five fields (minute, hour, day of month, month, day of week), as in 0 9 * * *.">
        <source>Invalid cron expression: it needs five fields (minute, hour, day of month, month, day of week), as in 0 9 * * *.</source>
        <translation>cron 式が無効です：0 9 * * * のように 5 つのフィールド（分、時、日、月、曜日）が必要です。</translation>
    </message>
    <message id="Invalid cron expression: separate its five fields with spaces.">
        <source>Invalid cron expression: separate its five fields with spaces.</source>
        <translation>cron 式が無効です：5 つのフィールドは半角スペースで区切ってください。</translation>
    </message>
    <message id="Invalid cron expression: the minute must be 0-59, *, a list, a range or a step such as */5.">
        <source>Invalid cron expression: the minute must be 0-59, *, a list, a range or a step such as */5.</source>
        <translation>cron 式が無効です：分は 0-59、*、リスト、範囲、または */5 のようなステップで指定してください。</translation>
    </message>
    <message id="Invalid cron expression: the hour must be 0-23, *, a list, a range or a step such as */2.">
        <source>Invalid cron expression: the hour must be 0-23, *, a list, a range or a step such as */2.</source>
        <translation>cron 式が無効です：時は 0-23、*、リスト、範囲、または */2 のようなステップで指定してください。</translation>
    </message>
    <message id="Invalid cron expression: the day of month must be 1-31, *, a list, a range or a step.">
        <source>Invalid cron expression: the day of month must be 1-31, *, a list, a range or a step.</source>
        <translation>cron 式が無効です：日は 1-31、*、リスト、範囲、またはステップで指定してください。</translation>
    </message>
    <message id="Invalid cron expression: the month must be 1-12 or jan-dec, *, a list, a range or a step.">
        <source>Invalid cron expression: the month must be 1-12 or jan-dec, *, a list, a range or a step.</source>
        <translation>cron 式が無効です：月は 1-12 または jan-dec、*、リスト、範囲、またはステップで指定してください。</translation>
    </message>
    <message id="Invalid cron expression: the day of week must be 0-7 or sun-sat, *, a list, a range or a step.">
        <source>Invalid cron expression: the day of week must be 0-7 or sun-sat, *, a list, a range or a step.</source>
        <translation>cron 式が無効です：曜日は 0-7 または sun-sat、*、リスト、範囲、またはステップで指定してください。</translation>
    </message>
    <message id="Couldn&#x27;t rename this conversation.">
        <source>Couldn't rename this conversation.</source>
        <translation>この会話の名前を変更できませんでした。</translation>
    </message>
    <message id="Couldn&#x27;t pin this conversation.">
        <source>Couldn't pin this conversation.</source>
        <translation>この会話をピン留めできませんでした。</translation>
    </message>
    <message id="Couldn&#x27;t unpin this conversation.">
        <source>Couldn't unpin this conversation.</source>
        <translation>この会話のピン留めを外せませんでした。</translation>
    </message>
    <message id="Couldn&#x27;t add this conversation to favorites.">
        <source>Couldn't add this conversation to favorites.</source>
        <translation>この会話をお気に入りに追加できませんでした。</translation>
    </message>
    <message id="Couldn&#x27;t remove this conversation from favorites.">
        <source>Couldn't remove this conversation from favorites.</source>
        <translation>この会話をお気に入りから外せませんでした。</translation>
    </message>
    <message id="Couldn&#x27;t move this conversation.">
        <source>Couldn't move this conversation.</source>
        <translation>この会話を移動できませんでした。</translation>
    </message>
    <message id="Couldn&#x27;t delete this conversation.">
        <source>Couldn't delete this conversation.</source>
        <translation>この会話を削除できませんでした。</translation>
    </message>
    <message id="The engine took too long to answer. Try again.">
        <source>The engine took too long to answer. Try again.</source>
        <translation>エンジンの応答に時間がかかりすぎました。もう一度お試しください。</translation>
    </message>
    <message id="The engine isn&#x27;t answering. Check that it is running, then try again.">
        <source>The engine isn't answering. Check that it is running, then try again.</source>
        <translation>エンジンが応答しません。起動していることを確認してから、もう一度お試しください。</translation>
    </message>
    <message id="That project no longer exists. Choose another one.">
        <source>That project no longer exists. Choose another one.</source>
        <translation>そのプロジェクトはもう存在しません。別のプロジェクトを選んでください。</translation>
    </message>
    <message id="The engine no longer has this conversation; it may have been deleted.">
        <source>The engine no longer has this conversation; it may have been deleted.</source>
        <translation>エンジンにこの会話がありません。削除された可能性があります。</translation>
    </message>
    <message id="The engine ran into a problem. Try again.">
        <source>The engine ran into a problem. Try again.</source>
        <translation>エンジンで問題が発生しました。もう一度お試しください。</translation>
    </message>
    <message id="Connect failed with status %1">
        <source>Connect failed with status %1</source>
        <translation>接続に失敗しました（ステータス %1）</translation>
    </message>
    <message id="Use with the General Agent">
        <source>Use with the General Agent</source>
        <translation>汎用エージェントで使う</translation>
    </message>
    <message id="Couldn&#x27;t switch “%1” for the General Agent: %2">
        <source>Couldn't switch “%1” for the General Agent: %2</source>
        <translation>汎用エージェントの「%1」を切り替えられませんでした: %2</translation>
    </message>
    <message id="Another plan change is in progress.">
        <source>Another plan change is in progress.</source>
        <translation>別のプラン変更を処理中です。</translation>
    </message>
    <message id="Loading your plan…">
        <source>Loading your plan…</source>
        <translation>プランを読み込んでいます…</translation>
    </message>
    <message id="Sign in to change your plan.">
        <source>Sign in to change your plan.</source>
        <translation>プランを変更するにはサインインしてください。</translation>
    </message>
    <message id="Your current plan could not be loaded.">
        <source>Your current plan could not be loaded.</source>
        <translation>現在のプランを読み込めませんでした。</translation>
    </message>
    <message id="Edit request failed">
        <source>Edit request failed</source>
        <translation>編集リクエストに失敗しました</translation>
    </message>
    <message id="Integration request failed">
        <source>Integration request failed</source>
        <translation>連携のリクエストに失敗しました</translation>
    </message>
    <message id="SSE request failed">
        <source>SSE request failed</source>
        <translation>イベントストリームのリクエストに失敗しました</translation>
    </message>
    <message id="inject request failed">
        <source>inject request failed</source>
        <translation>実行中のタスクにメッセージを渡せませんでした。</translation>
    </message>
    <message id="inject failed">
        <source>inject failed</source>
        <translation>エンジンが実行中のタスクへのメッセージを受け付けませんでした。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Reveal.Gone">
        <source>This recording is no longer on this computer.</source>
        <translation>この録音はもうこのコンピュータにありません。</translation>
    </message>
    <message id="Settings.Meetings.Jobs.Reveal.NoFileManager">
        <source>No file manager could show this recording.</source>
        <translation>この録音を表示できるファイルマネージャがありません。</translation>
    </message>
    <message id="Sign in to see your plan and this period&#x27;s usage.">
        <source>Sign in to see your plan and this period's usage.</source>
        <translation>サインインすると、プランと今期の使用量が表示されます。</translation>
    </message>
    <message id="Unknown error">
        <source>Unknown error</source>
        <translation>不明なエラー</translation>
    </message>
    <message id="Could not load skills list: ">
        <source>Could not load skills list: </source>
        <translation>スキルの一覧を読み込めませんでした: </translation>
    </message>
    <message id="Failed to update keep-alive: ">
        <source>Failed to update keep-alive: </source>
        <translation>接続維持の設定を更新できませんでした: </translation>
    </message>
    <message id="Failed to update source profile: ">
        <source>Failed to update source profile: </source>
        <translation>元のプロファイルを更新できませんでした: </translation>
    </message>
    <message id="Failed to refresh browser clone: ">
        <source>Failed to refresh browser clone: </source>
        <translation>ブラウザのコピーを更新できませんでした: </translation>
    </message>
    <message id="Failed to reach engine: ">
        <source>Failed to reach engine: </source>
        <translation>エンジンに接続できませんでした: </translation>
    </message>
    <message id="Failed to configure: ">
        <source>Failed to configure: </source>
        <translation>設定できませんでした: </translation>
    </message>
    <message id="Cannot reach Vantor Engine: ">
        <source>Cannot reach Vantor Engine: </source>
        <translation>Vantor Engine に接続できません: </translation>
    </message>
    <message id="Failed to enable ">
        <source>Failed to enable </source>
        <translation>有効にできませんでした: </translation>
    </message>
    <message id="Failed to disable ">
        <source>Failed to disable </source>
        <translation>無効にできませんでした: </translation>
    </message>
    <message id="Failed to load MCP config: ">
        <source>Failed to load MCP config: </source>
        <translation>MCP の設定を読み込めませんでした: </translation>
    </message>
    <message id="Failed to refresh MCP status: ">
        <source>Failed to refresh MCP status: </source>
        <translation>MCP の状態を更新できませんでした: </translation>
    </message>
    <message id="OAuth timed out — if the workspace is already connected, it should appear above">
        <source>OAuth timed out — if the workspace is already connected, it should appear above</source>
        <translation>OAuth がタイムアウトしました。ワークスペースが既に接続されていれば、上に表示されます</translation>
    </message>
    <message id="OAuth timed out — try again">
        <source>OAuth timed out — try again</source>
        <translation>OAuth がタイムアウトしました。もう一度お試しください</translation>
    </message>
    <message id="Couldn&#x27;t load skill details">
        <source>Couldn't load skill details</source>
        <translation>スキルの詳細を読み込めませんでした</translation>
    </message>
    <message id="Install failed">
        <source>Install failed</source>
        <translation>インストールに失敗しました</translation>
    </message>
    <message id="Failed to load skills: ">
        <source>Failed to load skills: </source>
        <translation>スキルを読み込めませんでした: </translation>
    </message>
    <message id="Couldn&#x27;t check skill usage — try again">
        <source>Couldn't check skill usage — try again</source>
        <translation>スキルの使用状況を確認できませんでした。もう一度お試しください</translation>
    </message>
    <message id="Uninstall failed: ">
        <source>Uninstall failed: </source>
        <translation>アンインストールに失敗しました: </translation>
    </message>
    <message id="Failed to read HEARTBEAT.md: ">
        <source>Failed to read HEARTBEAT.md: </source>
        <translation>HEARTBEAT.md を読み込めませんでした: </translation>
    </message>
    <message id="The agent&#x27;s configuration cannot be written">
        <source>The agent's configuration cannot be written</source>
        <translation>エージェントの設定を書き込めません</translation>
    </message>
    <message id="Daemon: ">
        <source>Daemon: </source>
        <translation>エンジン: </translation>
    </message>
    <message id="Window not found (%1)">
        <source>Window not found (%1)</source>
        <translation>ウィンドウが見つかりません (%1)</translation>
    </message>
    <message id="Capture failed: ">
        <source>Capture failed: </source>
        <translation>キャプチャに失敗しました: </translation>
    </message>
    <message id="Agent is busy, try again in a moment">
        <source>Agent is busy, try again in a moment</source>
        <translation>エージェントが処理中です。少し待ってからもう一度お試しください</translation>
    </message>
    <message id="Screenshot not supported by the current engine version">
        <source>Screenshot not supported by the current engine version</source>
        <translation>現在のエンジンのバージョンはスクリーンショットに対応していません</translation>
    </message>
    <message id="Screen Recording permission is required">
        <source>Screen Recording permission is required</source>
        <translation>画面収録の権限が必要です</translation>
    </message>
    <message id="The previous delivery attempt failed">
        <source>The previous delivery attempt failed</source>
        <translation>前回の送信に失敗しました</translation>
    </message>
    <message id="The previous delivery attempt is still unresolved">
        <source>The previous delivery attempt is still unresolved</source>
        <translation>前回の送信がまだ完了していません</translation>
    </message>
    <message id="Stopped after %1 s without finishing">
        <source>Stopped after %1 s without finishing</source>
        <translation>%1 秒経っても終わらなかったため停止しました</translation>
    </message>
    <message id="Browser automation clone refreshed">
        <source>Browser automation clone refreshed</source>
        <translation>ブラウザ自動操作用のコピーを更新しました</translation>
    </message>
    <message id="Failed to install @playwright/mcp: ">
        <source>Failed to install @playwright/mcp: </source>
        <translation>@playwright/mcp をインストールできませんでした: </translation>
    </message>
    <message id="Slack authorization was cancelled">
        <source>Slack authorization was cancelled</source>
        <translation>Slack の認証がキャンセルされました</translation>
    </message>
    <message id="Slack rejected the requested permissions — contact support">
        <source>Slack rejected the requested permissions — contact support</source>
        <translation>Slack が要求した権限を拒否しました。サポートにお問い合わせください</translation>
    </message>
    <message id="The selected Slack workspace is not available">
        <source>The selected Slack workspace is not available</source>
        <translation>選択した Slack ワークスペースは利用できません</translation>
    </message>
    <message id="Slack is experiencing issues — please try again later">
        <source>Slack is experiencing issues — please try again later</source>
        <translation>Slack で問題が発生しています。後でもう一度お試しください</translation>
    </message>
    <message id="Slack authorization failed — please try again">
        <source>Slack authorization failed — please try again</source>
        <translation>Slack の認証に失敗しました。もう一度お試しください</translation>
    </message>
    <message id="Failed to save workspace connection — please try again">
        <source>Failed to save workspace connection — please try again</source>
        <translation>ワークスペースの接続を保存できませんでした。もう一度お試しください</translation>
    </message>
    <message id="This workspace is already connected to a different account">
        <source>This workspace is already connected to a different account</source>
        <translation>このワークスペースは既に別のアカウントに接続されています</translation>
    </message>
    <message id="Slack authorization failed: ">
        <source>Slack authorization failed: </source>
        <translation>Slack の認証に失敗しました: </translation>
    </message>
    <message id="The file could not be read.">
        <source>The file could not be read.</source>
        <translation>ファイルを読み込めませんでした。</translation>
    </message>
    <message id="Failed to create API key">
        <source>Failed to create API key</source>
        <translation>API キーを作成できませんでした</translation>
    </message>
    <message id="No available port for OAuth callback (8000-8100 all in use)">
        <source>No available port for OAuth callback (8000-8100 all in use)</source>
        <translation>OAuth のコールバックに使えるポートがありません (8000〜8100 はすべて使用中)</translation>
    </message>
    <message id="Authentication timed out">
        <source>Authentication timed out</source>
        <translation>認証がタイムアウトしました</translation>
    </message>
    <message id="Failed to build OAuth URL">
        <source>Failed to build OAuth URL</source>
        <translation>OAuth の URL を作成できませんでした</translation>
    </message>
    <message id="Invalid endpoint URL">
        <source>Invalid endpoint URL</source>
        <translation>エンドポイントの URL が正しくありません</translation>
    </message>
    <message id="No HTTP response">
        <source>No HTTP response</source>
        <translation>HTTP の応答がありません</translation>
    </message>
    <message id="This conversation cannot be branched at that message">
        <source>This conversation cannot be branched at that message</source>
        <translation>この会話はそのメッセージから分岐できません</translation>
    </message>
    <message id="Side chat request failed">
        <source>Side chat request failed</source>
        <translation>サイドチャットのリクエストに失敗しました</translation>
    </message>
    <message id="&quot;%1&quot; is already connected to a different account">
        <source>"%1" is already connected to a different account</source>
        <translation>「%1」は既に別のアカウントに接続されています</translation>
    </message>
    <message id="Connection refused">
        <source>Connection refused</source>
        <translation>接続が拒否されました</translation>
    </message>
    <message id="Host not found">
        <source>Host not found</source>
        <translation>ホストが見つかりません</translation>
    </message>
    <message id="Connection timed out">
        <source>Connection timed out</source>
        <translation>接続がタイムアウトしました</translation>
    </message>
    <message id="Operation canceled">
        <source>Operation canceled</source>
        <translation>操作がキャンセルされました</translation>
    </message>
    <message id="Invalid request header">
        <source>Invalid request header</source>
        <translation>リクエストヘッダーが正しくありません</translation>
    </message>
    <message id="Connection closed">
        <source>Connection closed</source>
        <translation>接続が閉じられました</translation>
    </message>
    <message id="The connection closed before the answer was complete">
        <source>The connection closed before the answer was complete</source>
        <translation>応答が終わる前に接続が閉じられました</translation>
    </message>
    <message id="Malformed answer from the engine: %1">
        <source>Malformed answer from the engine: %1</source>
        <translation>エンジンからの応答が正しくありません: %1</translation>
    </message>
    <message id="Previous page">
        <source>Previous page</source>
        <translation>前のページ</translation>
    </message>
    <message id="Next page">
        <source>Next page</source>
        <translation>次のページ</translation>
    </message>
    <message id="Red">
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message id="Orange">
        <source>Orange</source>
        <translation>オレンジ</translation>
    </message>
    <message id="Yellow">
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message id="Green">
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message id="Blue">
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message id="Purple">
        <source>Purple</source>
        <translation>紫</translation>
    </message>
    <message id="Gray">
        <source>Gray</source>
        <translation>グレー</translation>
    </message>
    <message id="Briefcase">
        <source>Briefcase</source>
        <translation>ブリーフケース</translation>
    </message>
    <message id="House">
        <source>House</source>
        <translation>家</translation>
    </message>
    <message id="Heart">
        <source>Heart</source>
        <translation>ハート</translation>
    </message>
    <message id="Star">
        <source>Star</source>
        <translation>星</translation>
    </message>
    <message id="Book">
        <source>Book</source>
        <translation>本</translation>
    </message>
    <message id="Graduation Cap">
        <source>Graduation Cap</source>
        <translation>卒業帽</translation>
    </message>
    <message id="Code">
        <source>Code</source>
        <translation>コード</translation>
    </message>
    <message id="Palette">
        <source>Palette</source>
        <translation>パレット</translation>
    </message>
    <message id="Camera">
        <source>Camera</source>
        <translation>カメラ</translation>
    </message>
    <message id="Music">
        <source>Music</source>
        <translation>音楽</translation>
    </message>
    <message id="Plane">
        <source>Plane</source>
        <translation>飛行機</translation>
    </message>
    <message id="Coffee">
        <source>Coffee</source>
        <translation>コーヒー</translation>
    </message>
    <message id="Utensils">
        <source>Utensils</source>
        <translation>食器</translation>
    </message>
    <message id="Dumbbell">
        <source>Dumbbell</source>
        <translation>ダンベル</translation>
    </message>
    <message id="Leaf">
        <source>Leaf</source>
        <translation>葉</translation>
    </message>
    <message id="Wallet">
        <source>Wallet</source>
        <translation>財布</translation>
    </message>
    <message id="Gift">
        <source>Gift</source>
        <translation>ギフト</translation>
    </message>
    <message id="Light Bulb">
        <source>Light Bulb</source>
        <translation>電球</translation>
    </message>
    <message id="Rocket">
        <source>Rocket</source>
        <translation>ロケット</translation>
    </message>
    <message id="Game Controller">
        <source>Game Controller</source>
        <translation>ゲームコントローラー</translation>
    </message>
    <message id="Globe">
        <source>Globe</source>
        <translation>地球儀</translation>
    </message>
    <message id="Chart">
        <source>Chart</source>
        <translation>グラフ</translation>
    </message>
    <message id="People">
        <source>People</source>
        <translation>人々</translation>
    </message>
    <message id="Flask">
        <source>Flask</source>
        <translation>フラスコ</translation>
    </message>
    <message id="Pen">
        <source>Pen</source>
        <translation>ペン</translation>
    </message>
    <message id="Shopping Cart">
        <source>Shopping Cart</source>
        <translation>ショッピングカート</translation>
    </message>
    <message id="Trees">
        <source>Trees</source>
        <translation>木々</translation>
    </message>
    <message id="Notebook">
        <source>Notebook</source>
        <translation>ノート</translation>
    </message>
    <message id="Target">
        <source>Target</source>
        <translation>ターゲット</translation>
    </message>
    <message id="Agent.Preview.Empty">
        <source>Empty</source>
        <translation>空</translation>
    </message>
    <message id="Sources">
        <source>Sources</source>
        <translation>ソース</translation>
    </message>
    <message id="Download">
        <source>Download</source>
        <translation>ダウンロード</translation>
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
        <translation>読み込めません</translation>
    </message>
    <message id="session.unreadable.placeholder">
        <source>This conversation takes no new messages: start a new task to go on.</source>
        <translation>この会話には新しいメッセージを送れません。続けるには新しいタスクを始めてください。</translation>
    </message>
    <message id="Nothing is at %1.">
        <source>Nothing is at %1.</source>
        <translation>%1 は見つかりません。</translation>
    </message>
    <message id="Enclosing Folder">
        <source>Enclosing Folder</source>
        <translation>上のフォルダ</translation>
    </message>
    <message id="A name, or a path such as ~/Documents">
        <source>A name, or a path such as ~/Documents</source>
        <translation>名前、または ~/Documents のようなパス</translation>
    </message>
    <message id="File or folder name">
        <source>File or folder name</source>
        <translation>ファイル名またはフォルダ名</translation>
    </message>
    <message id="Open">
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message id="Granted">
        <source>Granted</source>
        <translation>許可済み</translation>
    </message>
    <message id="Reply mode">
        <source>Reply mode</source>
        <translation>返信モード</translation>
    </message>
    <message id="Project">
        <source>Project</source>
        <translation>プロジェクト</translation>
    </message>
    <message id="Saved. Connecting to %1…">
        <source>Saved. Connecting to %1…</source>
        <translation>保存しました。%1 に接続しています…</translation>
    </message>
    <message id="Saved. Connecting to %n servers…" numerus="yes">
        <source>Saved. Connecting to %n servers…</source>
        <translation>
            <numerusform>保存しました。%n 件のサーバーに接続しています…</numerusform>
        </translation>
    </message>
    <message id="Saved and applied">
        <source>Saved and applied</source>
        <translation>保存して適用しました</translation>
    </message>
    <message id="Meetings.Unavailable.SentenceJoin">
        <source>%1 %2</source>
        <extracomment>Two sentences of one paragraph, the second after the first.</extracomment>
        <translation>%1%2</translation>
    </message>
    <message id="Agents.Filter">
        <source>Filter</source>
        <translation>フィルター</translation>
    </message>
    <message id="Browser source profile set to automatic detection">
        <source>Browser source profile set to automatic detection</source>
        <translation>ブラウザの元のプロファイルを自動検出に設定しました</translation>
    </message>
    <message id="Browser source profile updated">
        <source>Browser source profile updated</source>
        <translation>ブラウザの元のプロファイルを更新しました</translation>
    </message>
    <message id="Stopped: the run was cancelled">
        <source>Stopped: the run was cancelled</source>
        <translation>停止しました: 実行は取り消されました</translation>
    </message>
    <message id="Checking environment...">
        <source>Checking environment...</source>
        <translation>環境を確認中...</translation>
    </message>
    <message id="Installing Node.js via Homebrew...">
        <source>Installing Node.js via Homebrew...</source>
        <translation>Homebrew で Node.js をインストール中...</translation>
    </message>
    <message id="Node.js is required. Install it from %1 and try again.">
        <source>Node.js is required. Install it from %1 and try again.</source>
        <translation>Node.js が必要です。%1 からインストールして、もう一度お試しください。</translation>
    </message>
    <message id="Installing Playwright MCP...">
        <source>Installing Playwright MCP...</source>
        <translation>Playwright MCP をインストール中...</translation>
    </message>
    <message id="npm not found. Install Node.js and try again.">
        <source>npm not found. Install Node.js and try again.</source>
        <translation>npm が見つかりません。Node.js をインストールして、もう一度お試しください。</translation>
    </message>
    <message id="playwright-mcp installed but not found.">
        <source>playwright-mcp installed but not found.</source>
        <translation>playwright-mcp をインストールしましたが、見つかりません。</translation>
    </message>
    <message id="Configuring Playwright MCP...">
        <source>Configuring Playwright MCP...</source>
        <translation>Playwright MCP を設定中...</translation>
    </message>
    <message id="Playwright MCP server failed to start. Check that Node.js and @playwright/mcp are installed correctly.">
        <source>Playwright MCP server failed to start. Check that Node.js and @playwright/mcp are installed correctly.</source>
        <translation>Playwright MCP サーバーを起動できませんでした。Node.js と @playwright/mcp が正しくインストールされているか確認してください。</translation>
    </message>
    <message id="Connecting to Chrome...">
        <source>Connecting to Chrome...</source>
        <translation>Chrome に接続中...</translation>
    </message>
    <message id="Playwright MCP server failed to start.">
        <source>Playwright MCP server failed to start.</source>
        <translation>Playwright MCP サーバーを起動できませんでした。</translation>
    </message>
    <message id="Playwright MCP did not connect. Check that Chrome is installed and try again.">
        <source>Playwright MCP did not connect. Check that Chrome is installed and try again.</source>
        <translation>Playwright MCP が接続しませんでした。Chrome がインストールされているか確認して、もう一度お試しください。</translation>
    </message>
    <message id="Login failed: ">
        <source>Login failed: </source>
        <translation>ログインできませんでした: </translation>
    </message>
    <message id="OAuth state mismatch">
        <source>OAuth state mismatch</source>
        <translation>OAuth の状態が一致しません</translation>
    </message>
    <message id="Google login denied: ">
        <source>Google login denied: </source>
        <translation>Google ログインが拒否されました: </translation>
    </message>
    <message id="Missing authorization code">
        <source>Missing authorization code</source>
        <translation>認可コードがありません</translation>
    </message>
    <message id="Login failed (HTTP %1)">
        <source>Login failed (HTTP %1)</source>
        <translation>ログインできませんでした (HTTP %1)</translation>
    </message>
    <message id="Engine did not stop after config update">
        <source>Engine did not stop after config update</source>
        <translation>設定の更新後にエンジンが停止しませんでした</translation>
    </message>
    <message id="Engine not responding">
        <source>Engine not responding</source>
        <translation>エンジンが応答しません</translation>
    </message>
    <message id="Failed to start: ">
        <source>Failed to start: </source>
        <translation>起動できませんでした: </translation>
    </message>
    <message id="Engine crashed %1 times, stopped restarting">
        <source>Engine crashed %1 times, stopped restarting</source>
        <translation>エンジンが %1 回クラッシュしたため、再起動を停止しました</translation>
    </message>
    <message id="FREE">
        <source>FREE</source>
        <translation>無料</translation>
    </message>
    <message id="session.unreadable.notice">
        <source>This conversation's file can't be read, so it is left as it is and takes no new messages. Your other tasks are not affected. Start a new task to go on; what you typed here is kept.</source>
        <translation>この会話のファイルを読み込めないため、ファイルはそのまま残してあり、この会話には新しいメッセージを送れません。ほかのタスクには影響ありません。続けるには新しいタスクを始めてください。ここに入力した内容は残ります。</translation>
    </message>
    <message id="Schedules.CreateFailed">
        <source>Couldn't create the schedule: %1</source>
        <translation>スケジュールを作成できませんでした: %1</translation>
    </message>
    <message id="Schedules.UpdateFailed">
        <source>Couldn't save the schedule: %1</source>
        <translation>スケジュールを保存できませんでした: %1</translation>
    </message>
    <message id="Schedules.PauseFailed">
        <source>Couldn't pause the schedule: %1</source>
        <translation>スケジュールを一時停止できませんでした: %1</translation>
    </message>
    <message id="Schedules.ResumeFailed">
        <source>Couldn't resume the schedule: %1</source>
        <translation>スケジュールを再開できませんでした: %1</translation>
    </message>
    <message id="Schedules.DeleteFailed">
        <source>Couldn't delete the schedule: %1</source>
        <translation>スケジュールを削除できませんでした: %1</translation>
    </message>
    <message id="Your credit purchase page is ready.">
        <source>Your credit purchase page is ready.</source>
        <translation>クレジット購入ページの準備ができました。</translation>
    </message>
    <message id="Your subscription page is ready.">
        <source>Your subscription page is ready.</source>
        <translation>サブスクリプションのページの準備ができました。</translation>
    </message>
    <message id="Your checkout page is ready.">
        <source>Your checkout page is ready.</source>
        <translation>お支払いページの準備ができました。</translation>
    </message>
    <message id="Your credit purchase page is ready in Plans &amp; Billing.">
        <source>Your credit purchase page is ready in Plans &amp; Billing.</source>
        <translation>クレジット購入ページの準備ができました。「プランと請求」から開けます。</translation>
    </message>
    <message id="Your subscription page is ready in Plans &amp; Billing.">
        <source>Your subscription page is ready in Plans &amp; Billing.</source>
        <translation>サブスクリプションのページの準備ができました。「プランと請求」から開けます。</translation>
    </message>
    <message id="Your checkout page is ready in Plans &amp; Billing.">
        <source>Your checkout page is ready in Plans &amp; Billing.</source>
        <translation>お支払いページの準備ができました。「プランと請求」から開けます。</translation>
    </message>
    <message id="The %1 sign-in page was not opened because you had left Connectors.">
        <source>The %1 sign-in page was not opened because you had left Connectors.</source>
        <translation>「コネクタ」を離れていたため、%1 のサインインページは開きませんでした。</translation>
    </message>
    <message id="Projects.SavedNotice">
        <source>Saved “%1”</source>
        <translation>「%1」を保存しました</translation>
    </message>
    <message id="Projects.CreatedNotice">
        <source>Created “%1”</source>
        <translation>「%1」を作成しました</translation>
    </message>
    <message id="Sessions.DeletedNotice">
        <source>Deleted “%1”</source>
        <translation>「%1」を削除しました</translation>
    </message>
    <message id="Sessions.RenamedNotice">
        <source>Renamed to “%1”</source>
        <translation>名前を「%1」に変更しました</translation>
    </message>
    <message id="Skills.Store.InstalledNotice">
        <source>Installed “%1”</source>
        <translation>「%1」をインストールしました</translation>
    </message>
    <message id="The engine couldn&#x27;t take this message: %1">
        <source>The engine couldn't take this message: %1</source>
        <translation>エンジンがこのメッセージを受け付けられませんでした: %1</translation>
    </message>
    <message id="Avatar.Color.Indigo">
        <source>Indigo</source>
        <translation>インディゴ</translation>
    </message>
    <message id="Avatar.Color.Blue">
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message id="Avatar.Color.Cyan">
        <source>Cyan</source>
        <translation>シアン</translation>
    </message>
    <message id="Avatar.Color.Teal">
        <source>Teal</source>
        <translation>ティール</translation>
    </message>
    <message id="Avatar.Color.Green">
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message id="Avatar.Color.Olive">
        <source>Olive</source>
        <translation>オリーブ</translation>
    </message>
    <message id="Avatar.Color.Amber">
        <source>Amber</source>
        <translation>琥珀色</translation>
    </message>
    <message id="Avatar.Color.Orange">
        <source>Orange</source>
        <translation>オレンジ</translation>
    </message>
    <message id="Avatar.Color.Red">
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message id="Avatar.Color.Purple">
        <source>Purple</source>
        <translation>紫</translation>
    </message>
    <message id="Avatar.Color.Violet">
        <source>Violet</source>
        <translation>すみれ色</translation>
    </message>
    <message id="Avatar.Color.Slate">
        <source>Slate</source>
        <translation>スレート</translation>
    </message>
    <message id="computerUse.decision.waits">
        <source>A decision waits for you.</source>
        <translation>判断を待っている操作があります。</translation>
    </message>
    <message id="computerUse.decision.show">
        <source>Show Confirmation</source>
        <translation>確認を表示</translation>
    </message>
    <message id="computerUse.decision.islandTitle">
        <source>Confirm consequential action in %1</source>
        <translation>%1 での重要な操作の確認</translation>
    </message>
    <message id="island.decision.outOfSight">
        <source>Its window is out of sight. Vantor waits until you decide.</source>
        <translation>確認の画面が見えなくなっています。判断するまで Vantor は待ちます。</translation>
    </message>
    <message id="Transcript.A11y.MessageActions">
        <source>%1, %2: %3</source>
        <translation>%1、%2：%3</translation>
    </message>
    <message id="A11y.Dialog.ChooseFolder">
        <source>Choose Folder</source>
        <translation>フォルダを選択</translation>
    </message>
    <message id="A11y.Dialog.ChooseFile">
        <source>Choose File</source>
        <translation>ファイルを選択</translation>
    </message>
    <message id="Your credit purchase page could not be opened: %1">
        <source>Your credit purchase page could not be opened: %1</source>
        <translation>クレジット購入ページを開けませんでした: %1</translation>
    </message>
    <message id="Your subscription page could not be opened: %1">
        <source>Your subscription page could not be opened: %1</source>
        <translation>サブスクリプションのページを開けませんでした: %1</translation>
    </message>
    <message id="Your plan change did not go through: %1">
        <source>Your plan change did not go through: %1</source>
        <translation>プランを変更できませんでした: %1</translation>
    </message>
    <message id="The engine couldn&#x27;t take this message.">
        <source>The engine couldn't take this message.</source>
        <translation>エンジンがこのメッセージを受け付けられませんでした。</translation>
    </message>
    <message id="Failed to load connectors: ">
        <source>Failed to load connectors: </source>
        <translation>コネクタを読み込めませんでした: </translation>
    </message>
    <message id="AgentEditor.Save.Failed">
        <source>Couldn't save the agent: %1</source>
        <translation>エージェントを保存できませんでした: %1</translation>
    </message>
    <message id="AgentRow.ChatWith">
        <source>Chat with %1</source>
        <translation>%1 とチャット</translation>
    </message>
    <message id="Projects.Editor.RefusedAfterLeaving">
        <source>Changes to “%1” were not saved: %2. They wait for you in Projects.</source>
        <translation>「%1」への変更は保存されませんでした: %2。変更内容はプロジェクトに残っています。</translation>
    </message>
    <message id="Projects.Editor.CreateRefusedAfterLeaving">
        <source>The project “%1” was not made: %2</source>
        <translation>プロジェクト「%1」は作成されませんでした: %2</translation>
    </message>
    <message id="Agent.Create.Failed">
        <source>Couldn't create the agent: %1</source>
        <translation>エージェントを作成できませんでした: %1</translation>
    </message>
    <message id="Sessions.Untitled">
        <source>Untitled task</source>
        <translation>無題のタスク</translation>
    </message>
    <message id="Clean">
        <source>Clean</source>
        <translation>問題なし</translation>
    </message>
    <message id="No Findings">
        <source>No Findings</source>
        <translation>検出なし</translation>
    </message>
    <message id="Pending">
        <source>Pending</source>
        <translation>確認中</translation>
    </message>
    <message id="Suspicious">
        <source>Suspicious</source>
        <translation>疑わしい</translation>
    </message>
    <message id="Malicious">
        <source>Malicious</source>
        <translation>悪意あり</translation>
    </message>
    <message id="Island.WindowTitle">
        <source>Vantor Island</source>
        <translation>Vantor アイランド</translation>
    </message>
    <message id="Composer.Limit.Full">
        <source>This message is full (a message holds at most %1 characters): what you added was not kept.</source>
        <translation>このメッセージはいっぱいです（1 件のメッセージに入るのは %1 文字までです）。追加した内容は入りませんでした。</translation>
    </message>
    <message id="Composer.Limit.PartKept">
        <source>A message holds at most %1 characters: the first %2 of the %3 you added were kept, and the last %4 were left out.</source>
        <translation>1 件のメッセージに入るのは %1 文字までです。追加した %3 文字のうち、最初の %2 文字を残し、残りの %4 文字は入れませんでした。</translation>
    </message>
    <message id="settings.unsaved.diskFull">
        <source>the disk is full</source>
        <translation>ディスクがいっぱいです</translation>
    </message>
    <message id="settings.unsaved.readOnlyDisk">
        <source>the disk is read-only</source>
        <translation>ディスクが読み取り専用です</translation>
    </message>
    <message id="settings.unsaved.folderLocked">
        <source>the settings folder cannot be written to</source>
        <translation>設定フォルダーに書き込めません</translation>
    </message>
    <message id="settings.unsaved.message">
        <source>Settings couldn't be saved: %1. Your changes stay until you quit, and saving is tried again with your next change.</source>
        <translation>設定を保存できませんでした: %1。変更は終了するまで有効です。次に変更したときにもう一度保存を試みます。</translation>
    </message>
    <message id="shortcutRecorder.accessibleName">
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message id="Voice call shortcut:">
        <source>Voice call shortcut:</source>
        <translation>音声通話のショートカット:</translation>
    </message>
    <message id="Couldn&#x27;t save the server: %1">
        <source>Couldn't save the server: %1</source>
        <translation>サーバーを保存できませんでした: %1</translation>
    </message>
    <message id="Composer.Limit.OverRefused">
        <source>A message holds at most %1 characters: this one has %2, so what you added was not kept. Shorten it by %3 to send it.</source>
        <translation>1 件のメッセージに入るのは %1 文字までです。このメッセージは %2 文字あるため、追加した内容は入りませんでした。送信するには %3 文字減らしてください。</translation>
    </message>
    <message id="Composer.Limit.Over">
        <source>A message holds at most %1 characters: this one has %2. Shorten it by %3 to send it.</source>
        <translation>1 件のメッセージに入るのは %1 文字までです。このメッセージは %2 文字あります。送信するには %3 文字減らしてください。</translation>
    </message>
    <message id="Composer.Drafts.LetGo.Named">
        <source>Drafts are kept for at most %1 conversations: the draft of “%2”, the one written to longest ago, was let go.</source>
        <translation>下書きを残せるのは %1 件の会話までです。いちばん前に書いた「%2」の下書きを破棄しました。</translation>
    </message>
    <message id="Composer.Drafts.LetGo">
        <source>Drafts are kept for at most %1 conversations: the one written to longest ago was let go.</source>
        <translation>下書きを残せるのは %1 件の会話までです。いちばん前に書いた下書きを破棄しました。</translation>
    </message>
    <message id="shortcutRecorder.needsModifier">
        <source>A shortcut needs Ctrl, Alt or Super: press the key with one of them, or Escape to stop.</source>
        <translation>ショートカットには Ctrl、Alt、Super のいずれかが必要です。いずれかと一緒にキーを押すか、Esc で中止してください。</translation>
    </message>
    <message id="shortcutRecorder.unusableKey">
        <source>This key cannot be part of a shortcut: press another, or Escape to stop.</source>
        <translation>このキーはショートカットに使えません。別のキーを押すか、Esc で中止してください。</translation>
    </message>
    <message id="shortcutRecorder.heldElsewhere">
        <source>Another application already uses %1, so this shortcut does nothing: record another.</source>
        <translation>%1 はほかのアプリケーションが使っているため、このショートカットは働きません。別のショートカットを記録してください。</translation>
    </message>
    <message id="shortcutRecorder.noKey">
        <source>This keyboard has no key for %1, so this shortcut does nothing: record another.</source>
        <translation>このキーボードには %1 のキーがないため、このショートカットは働きません。別のショートカットを記録してください。</translation>
    </message>
</context>
</TS>
