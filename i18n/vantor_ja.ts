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
        <source>The engine stopped before this task finished.</source>
        <translation>このタスクが終わる前にエンジンが停止しました。</translation>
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
        <translation>エージェントがこのコンピュータのカレンダーの閲覧と変更を求めています。Vantor Dadeziz がエージェントにカレンダーへのアクセスを許可しますか?</translation>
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
    <message id="Conversation.Reply.ComposerPlaceholder">
        <source>Add more context, or just send…</source>
        <translation>補足があれば入力、なければそのまま送信…</translation>
    </message>
    <message id="Add direction…">
        <source>Add direction…</source>
        <translation>指示を追加…</translation>
    </message>
</context>
</TS>
